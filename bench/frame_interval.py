#!/usr/bin/env python3
"""Frame intervals in a real window at 1280x720 (under a private Xvfb server when DISPLAY is not set),
the frame rate set to 60 (--frame-rate):
the game plays a scene (a level with the autopilot by default, so that every frame is drawn and
presented) for --seconds, and reports the time of every presented frame when it closes (SPARKROLL_BENCH=1,
see engine/platform/sdl/SdlRenderBackend.h). The first second (launch, first art) is not counted. Per
run: frames per second over the counted span, median and 99th percentile interval; then the median,
minimum and maximum of each over the runs."""

import statistics
import time

import benchlib

FRAMES = "bench: frames presented at monotonic:"


def percentile(values, fraction):
    ordered = sorted(values)
    rank = max(1, min(len(ordered), int(-(-fraction * len(ordered) // 1))))
    return ordered[rank - 1]


def main():
    p = benchlib.arguments(__doc__, runs=3)
    p.set_defaults(scene="Level_01_01", autopilot=True)
    p.add_argument("--seconds", type=float, default=10, help="how long each run plays")
    p.add_argument("--size", default="1280x720", help="the window size")
    p.add_argument("--frame-rate", default="60", choices=["display", "60", "30"], help="the frame rate setting")
    args = p.parse_args()
    print(benchlib.machine_line())
    display = benchlib.Display()
    try:
        fps, median, p99 = [], [], []
        for _ in range(args.runs):
            game = benchlib.Game(benchlib.game_command(args, "--size", args.size), display.env(),
                                 settings={"frame_rate": args.frame_rate})
            game.wait_first_frame()
            time.sleep(args.seconds)
            game.stop(keep_log=True)
            line = next((l for l in game.log if FRAMES in l), None)
            if not line:
                raise SystemExit("the game reported no frame times:\n" + "\n".join(game.log[-20:]))
            times = [float(t) for t in line.split(FRAMES, 1)[1].split()]
            counted = [t for t in times if t >= times[0] + 1.0]
            intervals = [(b - a) * 1000 for a, b in zip(counted, counted[1:])]
            fps.append((len(counted) - 1) / (counted[-1] - counted[0]))
            median.append(statistics.median(intervals))
            p99.append(percentile(intervals, 0.99))
        print(game.window_line().replace("info: ", ""))
        where = f"{args.scene}, window {args.size}, frame rate {args.frame_rate}"
        benchlib.summary(f"frames per second, {where}", fps, "fps", 2)
        benchlib.summary(f"frame interval, median, {where}", median, "ms", 2)
        benchlib.summary(f"frame interval, 99th percentile, {where}", p99, "ms", 2)
    finally:
        display.close()


if __name__ == "__main__":
    main()
