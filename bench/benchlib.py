"""Shared by the whole-process benchmarks: the machine line, median/minimum/maximum, a display for
window runs (a private Xvfb server when none is set), and starting the game with SPARKROLL_BENCH=1 so
that it reports its first presented frame (see engine/platform/sdl/SdlRenderBackend.h)."""

import argparse
import json
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FIRST_FRAME = re.compile(r"bench: first frame presented at monotonic (\d+\.\d+)")


def machine_line():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    mem_gib = os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES") / 2**30
    return (f"machine: {platform.system()} {platform.release()} {platform.machine()}, "
            f"{os.cpu_count()} cores, {model}, {mem_gib:.1f} GiB")


def summary(label, values, unit, digits=1):
    """One line: median, minimum and maximum of `values`."""
    fmt = f"{{:.{digits}f}}"
    print(f"{label}: median {fmt.format(statistics.median(values))} {unit}, "
          f"min {fmt.format(min(values))}, max {fmt.format(max(values))} ({len(values)} runs)")


def arguments(description, runs):
    p = argparse.ArgumentParser(description=description)
    p.add_argument("--binary", default="build/dev/src/sparkroll", help="the game executable")
    p.add_argument("--scene", default="Gallery", help="the scene to start in")
    p.add_argument("--runs", type=int, default=runs, help="measured runs (after one warm-up run)")
    p.add_argument("--script", help="a timed input script for the game")
    p.add_argument("--autopilot", action="store_true", help="let the autopilot play")
    return p


def game_command(args, *extra):
    cmd = [args.binary, "--scene", args.scene]
    if args.script:
        cmd += ["--script", args.script]
    if args.autopilot:
        cmd.append("--autopilot")
    return cmd + list(extra)


class Display:
    """DISPLAY as set, or a private Xvfb server for the benchmark's lifetime."""

    def __init__(self):
        self.server = None
        if os.environ.get("DISPLAY"):
            self.display = os.environ["DISPLAY"]
            return
        if not shutil.which("Xvfb"):
            sys.exit("no DISPLAY and no Xvfb (apt-get install xvfb)")
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()

    def env(self):
        env = dict(os.environ, DISPLAY=self.display, SPARKROLL_BENCH="1")
        env.pop("SDL_VIDEODRIVER", None)
        return env

    def close(self):
        if self.server:
            self.server.terminate()
            self.server.wait()


class Game:
    """A running game whose log is read until its first frame is presented."""

    def __init__(self, cmd, env, data_dir=True, settings=None):
        """`data_dir`: give the process a private --data-dir (the game; not the bare window program),
        with `settings` (a dict) as its settings.json."""
        self.data_dir = tempfile.mkdtemp(prefix="sparkroll-bench-")
        if settings:
            with open(os.path.join(self.data_dir, "settings.json"), "w") as f:
                json.dump(settings, f)
        if data_dir:
            cmd = cmd + ["--data-dir", self.data_dir]
        self.start = time.monotonic()
        self.proc = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.log = []

    def wait_first_frame(self, timeout=30):
        """Seconds from just before the start to the first presented frame (CLOCK_MONOTONIC both)."""
        deadline = time.monotonic() + timeout
        for line in self.proc.stderr:
            self.log.append(line.rstrip())
            m = FIRST_FRAME.search(line)
            if m:
                return float(m.group(1)) - self.start
            if time.monotonic() > deadline:
                break
        self.stop()
        sys.exit("the game showed no frame:\n" + "\n".join(self.log[-20:]))

    def window_line(self):
        return next((l for l in self.log if "window:" in l), "window: ?")

    def stop(self, keep_log=False):
        """Asks the game to quit (SDL turns SIGTERM into a quit event); kills it after five seconds.
        `keep_log`: read the rest of its log (what it writes while closing) into `log` first."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            if keep_log and self.proc.stderr:
                # Read while it closes, so that a long last line cannot fill the pipe and stall it.
                timer = threading.Timer(5, self.proc.kill)
                timer.start()
                self.log += [line.rstrip() for line in self.proc.stderr]
                timer.cancel()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        # Drain the pipe so that a chatty exit cannot block.
        if self.proc.stderr:
            self.proc.stderr.close()
        shutil.rmtree(self.data_dir, ignore_errors=True)
