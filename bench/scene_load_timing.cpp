// Loading a scene: reading and parsing its file (and a level's map), building its objects, running
// their creation hooks, and making its art (sprite textures and texts, which the first draw makes: art
// is the first draw's time less that of the draw after it, which has nothing left to make). The first
// load of a process is printed on its own (files and fonts come in cold); then the median, minimum and
// maximum of the loads after it.
//   scene_load_timing [--scene NAME] [--runs N]
#include "bench/BenchSupport.h"

int main(int argc, char** argv) {
  bench::Options options = bench::ParseOptions(argc, argv, "[--scene NAME] [--runs N (20)]");
  const int runs = options.runs ? options.runs : 20;
  std::printf("%s\n", bench::MachineLine().c_str());
  bench::Session session(options, true);
  engine::Renderer& renderer = *session.GetRenderer();
  std::vector<double> build, art, total;
  using Clock = std::chrono::steady_clock;
  for (int run = 0; run <= runs; ++run) {
    const auto t0 = Clock::now();
    session.Start();
    const auto t1 = Clock::now();
    renderer.DrawFrame();
    const auto t2 = Clock::now();
    renderer.DrawFrame();
    const auto t3 = Clock::now();
    const double b = bench::Seconds(t1 - t0) * 1000;
    const double a = std::max(0.0, bench::Seconds(t2 - t1) * 1000 - bench::Seconds(t3 - t2) * 1000);
    if (run == 0) {
      std::printf("first load, %s: %.3f ms (objects %.3f ms, art %.3f ms)\n", options.scene.c_str(), b + a, b,
                  a);
      continue;
    }
    build.push_back(b);
    art.push_back(a);
    total.push_back(a + b);
  }
  bench::PrintSummary("load after the first, " + options.scene, total, "ms");
  bench::PrintSummary("  of which parse and objects", build, "ms");
  bench::PrintSummary("  of which art", art, "ms");
  return 0;
}
