#!/usr/bin/env bash
# Runs every benchmark of a build on a list of scenes and prints, for each figure, the median, minimum
# and maximum of several runs, with a line about the machine. Window figures run in a private Xvfb
# server unless DISPLAY is set.
#   bench/run_all.sh [BUILD_DIR]              (make bench)
#   SCENES="Gallery Level_3" bench/run_all.sh   the scenes to measure (default: the menu and three levels)
# Where a figure is about play (memory, frame costs, speed), a scene is played by the input script
# named for it below, or by the autopilot for level scenes; launch and idle CPU take no input.
set -euo pipefail
build=${1:-build/dev}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
scenes=${SCENES:-"Menu Level_01_01 Level_02_02 Level_5"}
game="$build/src/sparkroll"

scene_args() {
  case "$1" in
    Sandbox) echo "--script $root/tests/fixtures/sandbox/drive.txt" ;;
    Level_*) echo "--autopilot" ;;
    *) echo "" ;;
  esac
}

section() { printf '\n== %s\n' "$*"; }

echo "machine: $(uname -srm), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
for scene in $scenes; do
  # shellcheck disable=SC2046 # the arguments are meant to split
  set -- $(scene_args "$scene")
  section "$scene: launch to the first shown frame (window)"
  python3 "$here/launch_time.py" --binary "$game" --scene "$scene" | tail -n +2
  section "$scene: peak resident memory"
  python3 "$here/peak_memory.py" --binary "$game" --scene "$scene" "$@" | tail -n +2
  section "$scene: CPU while idle in a window"
  python3 "$here/idle_cpu.py" --binary "$game" --scene "$scene" | tail -n +2
  section "$scene: one frame of logic and physics, headless"
  "$build/bench/scene_frame_bench" --scene "$scene" "$@" --benchmark_repetitions=7 \
    --benchmark_display_aggregates_only=true 2>/dev/null | grep -E '_(median|min|max) ' || true
  section "$scene: one frame drawn at 1280x720 by the software renderer"
  "$build/bench/scene_draw_timing" --scene "$scene" "$@" | grep -v '^run \|^machine'
  section "$scene: played headless without drawing"
  "$build/bench/scene_play_timing" --scene "$scene" "$@" | tail -n +2
  section "$scene: loading"
  "$build/bench/scene_load_timing" --scene "$scene" | tail -n +2
done
section "cost against the size of the level: Level_5 and Level_5 x100 side by side, same screen"
"$build/bench/scale_timing" | tail -n +2
section "reloading Level_5 x1, x10, x40 and x100: linear in objects"
"$build/bench/reload_timing" | tail -n +2
section "launch against a bare SDL window, art cache filled"
python3 "$here/launch_ratio.py" --binary "$game" | tail -n +2
section "launch against a bare SDL window, empty art cache, 2 cores"
python3 "$here/launch_ratio.py" --binary "$game" --empty-cache --cores 2 | tail -n +2
section "frame intervals in a window at 1280x720"
python3 "$here/frame_interval.py" --binary "$game" | tail -n +2
section "Level_5: one frame drawn at 2560x1440 by the software renderer"
"$build/bench/scene_draw_timing" --scene Level_5 --autopilot --size 2560x1440 | grep -v '^run \|^machine'
section "installed size"
"$here/install_size.sh" "$build" | tail -n +2
for b in engine_bench fx_bench render_bench; do
  [ -x "$build/bench/$b" ] || continue
  section "$b"
  "$build/bench/$b" --benchmark_repetitions=7 --benchmark_display_aggregates_only=true 2>/dev/null |
    grep -E '_median |^Benchmark' || true
done
