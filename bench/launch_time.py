#!/usr/bin/env python3
"""Launch time: from just before the game process starts to its first presented frame of a scene, in a
real window (under a private Xvfb server when DISPLAY is not set). One warm-up run (disk caches) is
not counted."""

import benchlib


def main():
    args = benchlib.arguments(__doc__, runs=15).parse_args()
    print(benchlib.machine_line())
    display = benchlib.Display()
    try:
        times, window = [], ""
        for i in range(args.runs + 1):
            game = benchlib.Game(benchlib.game_command(args), display.env())
            t = game.wait_first_frame()
            window = game.window_line()
            game.stop()
            if i:
                times.append(t * 1000)
        print(window.replace("info: ", ""))
        benchlib.summary(f"launch to first shown frame, {args.scene}, window", times, "ms")
    finally:
        display.close()


if __name__ == "__main__":
    main()
