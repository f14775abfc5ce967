#!/usr/bin/env python3
"""Peak resident memory of the game process (the kernel's maximum resident set size of the child, as
/usr/bin/time -v reports it) while it runs a scene for --frames frames: headless, and in a real window
(under a private Xvfb server when DISPLAY is not set)."""

import os
import subprocess
import tempfile
import shutil

import benchlib


def peak_mib(cmd, env):
    data_dir = tempfile.mkdtemp(prefix="sparkroll-bench-")
    try:
        proc = subprocess.Popen(cmd + ["--data-dir", data_dir], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            raise SystemExit(f"{' '.join(cmd)} exited with {proc.returncode}")
        return usage.ru_maxrss / 1024  # ru_maxrss is in KiB on Linux
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)


def main():
    p = benchlib.arguments(__doc__, runs=5)
    p.add_argument("--frames", type=int, default=600, help="frames each run plays (600: ten seconds)")
    args = p.parse_args()
    print(benchlib.machine_line())
    headless_env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    headless = [peak_mib(benchlib.game_command(args, "--headless", "--frames", str(args.frames)), headless_env)
                for _ in range(args.runs)]
    benchlib.summary(f"peak resident memory, {args.scene}, headless", headless, "MiB")
    display = benchlib.Display()
    try:
        windowed = [peak_mib(benchlib.game_command(args, "--frames", str(args.frames)), display.env())
                    for _ in range(args.runs)]
    finally:
        display.close()
    benchlib.summary(f"peak resident memory, {args.scene}, window", windowed, "MiB")


if __name__ == "__main__":
    main()
