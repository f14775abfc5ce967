// Reloading a level against its size: the level (Level_5) tiled 1, 10, 40 and 100 times side by side
// (bench/TiledLevel.h), or only --copies N (N > 1). For each size, a fresh headless application loads the
// level once (timed as scene_load_timing times a load: parse, objects, hooks and art) and then reloads it
// --runs times with nothing else in between, the loop to profile a reload with. Prints the objects
// built, the first load, the reloads' median, minimum and maximum, the reload per thousand objects
// (flat when the reload is linear in them) and the reload over the first load.
//   reload_timing [--scene NAME (Level_5)] [--copies N (1, 10, 40, 100)] [--runs N reloads (10)]
#include "bench/BenchSupport.h"

namespace {

size_t CountObjects(const engine::SceneObject& object) {
  size_t n = 1;
  for (size_t i = 0; i < object.ChildCount(); ++i) n += CountObjects(*object.Child(i));
  return n;
}

void Measure(const bench::Options& options, int reloads) {
  bench::Session session(options, true);
  const double first = bench::TimeLoad(session).Total();
  size_t objects = 0;
  for (const auto& root : session.Runtime().SceneRoots()) objects += CountObjects(*root);
  std::vector<double> times;
  for (int i = 0; i < reloads; ++i) times.push_back(bench::TimeLoad(session).Total());
  const double median = bench::Percentile(times, 0.5);
  const std::string name = options.scene + " x" + std::to_string(options.copies);
  std::printf("%s: %zu objects, first load %.3f ms\n", name.c_str(), objects, first);
  bench::PrintSummary("  reload", times, "ms");
  std::printf("  reload per 1000 objects %.3f ms, reload / first load %.2f x\n",
              median * 1000 / static_cast<double>(objects), median / first);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Options options = bench::ParseOptions(
      argc, argv, "[--scene NAME (Level_5)] [--copies N (1, 10, 40, 100)] [--runs N reloads (10)]");
  // The options' default scene has no map to tile.
  if (options.scene == bench::Options{}.scene) options.scene = "Level_5";
  const int reloads = options.runs ? options.runs : 10;
  std::printf("%s\n", bench::MachineLine().c_str());
  const std::vector<int> sizes =
      options.copies > 1 ? std::vector<int>{options.copies} : std::vector<int>{1, 10, 40, 100};
  for (int copies : sizes) {
    options.copies = copies;
    Measure(options, reloads);
  }
  return 0;
}
