// A whole scene played headless without drawing, as fast as the machine allows: the script (or the
// autopilot) plays until it quits, or --frames frames (default 3600, one minute of play) when nothing
// quits. Speed is game time over wall time (frames × 1/60 s ÷ seconds taken); each run is a fresh
// application, and loading is not timed.
//   scene_play_timing [--scene NAME] [--script FILE] [--autopilot] [--runs N] [--frames N]
#include "bench/BenchSupport.h"

int main(int argc, char** argv) {
  bench::Options options = bench::ParseOptions(
      argc, argv, "[--scene NAME] [--script FILE] [--autopilot] [--runs N (7)] [--frames N (3600)]");
  const int runs = options.runs ? options.runs : 7;
  const long limit = options.frames ? options.frames : 3600;
  std::printf("%s\n", bench::MachineLine().c_str());
  std::vector<double> speed, wall;
  long frames = 0;
  for (int run = 0; run < runs; ++run) {
    bench::Session session(options, false);
    session.Start();
    const auto t0 = std::chrono::steady_clock::now();
    for (frames = 0; frames < limit && session.Frame(); ++frames) {
    }
    const double seconds = bench::Seconds(std::chrono::steady_clock::now() - t0);
    wall.push_back(seconds * 1000);
    speed.push_back(static_cast<double>(frames) * bench::Session::kFrameTime / seconds);
  }
  std::printf("played: %ld frames (%.1f s of game time)%s\n", frames, static_cast<double>(frames) / 60,
              options.script.empty() ? "" : (" with " + options.script).c_str());
  bench::PrintSummary("wall time, " + options.scene, wall, "ms", 1);
  bench::PrintSummary("played headless without drawing, " + options.scene, speed, "x real time", 0);
  return 0;
}
