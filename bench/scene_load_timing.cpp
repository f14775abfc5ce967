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
  std::vector<double> build, art, total;
  for (int run = 0; run <= runs; ++run) {
    const bench::LoadTime load = bench::TimeLoad(session);
    if (run == 0) {
      std::printf("first load, %s: %.3f ms (objects %.3f ms, art %.3f ms)\n", options.scene.c_str(),
                  load.Total(), load.objects, load.art);
      continue;
    }
    build.push_back(load.objects);
    art.push_back(load.art);
    total.push_back(load.Total());
  }
  bench::PrintSummary("load after the first, " + options.scene, total, "ms");
  bench::PrintSummary("  of which parse and objects", build, "ms");
  bench::PrintSummary("  of which art", art, "ms");
  return 0;
}
