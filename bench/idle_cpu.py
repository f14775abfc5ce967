#!/usr/bin/env python3
"""CPU used while a scene sits idle in a window: after the first frame and a settling second, the game's
user and system time (all threads, from /proc/PID/stat) over N seconds of wall time, as a percentage
of one core. 100 % would be one core kept busy; a frame-paced game at 60 Hz should stay far below."""

import os
import time

import benchlib


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of stat (utime, stime), counted after the command name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    p = benchlib.arguments(__doc__, runs=5)
    p.add_argument("--seconds", type=float, default=5, help="idle seconds measured per run")
    args = p.parse_args()
    print(benchlib.machine_line())
    display = benchlib.Display()
    try:
        shares, window = [], ""
        for _ in range(args.runs):
            game = benchlib.Game(benchlib.game_command(args), display.env())
            game.wait_first_frame()
            window = game.window_line()
            time.sleep(1)
            c0, t0 = cpu_seconds(game.proc.pid), time.monotonic()
            time.sleep(args.seconds)
            c1, t1 = cpu_seconds(game.proc.pid), time.monotonic()
            game.stop()
            shares.append(100 * (c1 - c0) / (t1 - t0))
        print(window.replace("info: ", ""))
        benchlib.summary(f"CPU while {args.scene} sits idle in a window ({args.seconds:g} s)", shares, "% of one core")
    finally:
        display.close()


if __name__ == "__main__":
    main()
