#!/usr/bin/env python3
"""Launch against the floor: from just before a process starts to its first presented frame, for the
game (its first scene, the menu's first drawn frame: a fade's first frame counts) and for bench's bare
SDL window program (a window and one presented frame, nothing else), started in turn in one run so that
both see the same machine. The art cache is the run's own: filled by a warm-up launch, or (--empty-cache)
emptied before every launch of the game. --cores N pins both programs to the first N cores. Prints the
median, minimum and maximum of each and of the ratio game / bare window, run by run."""

import os
import shutil
import tempfile

import benchlib


def main():
    p = benchlib.arguments(__doc__, runs=15)
    p.set_defaults(scene="")
    p.add_argument("--bare", default=None, help="the bare window program (default: beside the game's bench/)")
    p.add_argument("--empty-cache", action="store_true", help="empty the art cache before each launch")
    p.add_argument("--cores", type=int, default=0, help="pin both programs to this many cores")
    args = p.parse_args()
    bare = args.bare or os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(args.binary))), "bench",
                                     "bare_window")
    print(benchlib.machine_line())
    pin = ["taskset", "-c", f"0-{args.cores - 1}"] if args.cores else []
    cache = tempfile.mkdtemp(prefix="sparkroll-bench-cache-")
    display = benchlib.Display()
    try:
        env = dict(display.env(), XDG_CACHE_HOME=cache)
        game_cmd = pin + [args.binary] + (["--scene", args.scene] if args.scene else [])

        def launch(cmd, data_dir=True):
            run = benchlib.Game(cmd, env, data_dir=data_dir)
            t = run.wait_first_frame()
            run.stop()
            return t * 1000

        game, floor, ratio = [], [], []
        for i in range(args.runs + 1):
            if args.empty_cache:
                shutil.rmtree(cache, ignore_errors=True)
                os.makedirs(cache)
            g = launch(game_cmd)
            b = launch(pin + [bare], data_dir=False)
            if i:  # the first pair warms the disk caches (and fills the art cache)
                game.append(g)
                floor.append(b)
                ratio.append(g / b)
        what = ("empty art cache" if args.empty_cache else "art cache filled") + (
            f", pinned to {args.cores} cores" if args.cores else "")
        benchlib.summary(f"launch to the first drawn frame, game ({what})", game, "ms")
        benchlib.summary(f"launch to the first drawn frame, bare SDL window ({what})", floor, "ms")
        target = 1.6 if args.empty_cache else 1.2
        benchlib.summary(f"launch, game / bare SDL window ({what}; target <= {target})", ratio, "x", 2)
    finally:
        display.close()
        shutil.rmtree(cache, ignore_errors=True)


if __name__ == "__main__":
    main()
