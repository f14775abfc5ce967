// One frame of game logic and physics, headless and without drawing: the main-loop frame of a scene
// loaded from the real assets (script lines, input, first frames, physics steps, UI, frame and late
// hooks, end of frame). The scene is played again from the start, untimed and with fresh managers
// (the game keeps a checkpoint reached across loads), when its script quits, after --frames frames
// (default 600 with --autopilot, which would otherwise play on into the next level), and after a
// frame that loaded a scene (a continue, or the next level): such a frame is timed but its
// allocations are not counted, and `loads` says how many there were.
// Also counts heap allocations: `allocs/frame` over the other frames, and `alloc frames`, the share
// of them that allocated at all (a pickup builds its effect; a steady frame allocates nothing).
//   scene_frame_bench [--scene NAME] [--script FILE] [--autopilot] [--frames N] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/BenchSupport.h"

namespace {

std::atomic<long> allocations{0};

void BM_SceneFrame(benchmark::State& state, const bench::Options& options) {
  const long limit = options.frames ? options.frames : options.autopilot && options.script.empty() ? 600 : 0;
  auto session = std::make_unique<bench::Session>(options, false);
  long played = 0;
  auto begin = [&] {
    session->StartAfresh();
    // First-frame hooks and caches settle outside the timing.
    for (played = 0; played < 60 && session->Frame(); ++played) {
    }
  };
  begin();
  long frames = 0, allocated = 0, allocating = 0, loads = 0;
  for (auto _ : state) {
    const long before = allocations.load(std::memory_order_relaxed);
    const int loads_before = session->Loads();
    const bool ran = session->Frame();
    const bool loaded = ran && session->Loads() != loads_before;
    if (ran && !loaded) {
      const long made = allocations.load(std::memory_order_relaxed) - before;
      allocated += made;
      allocating += made > 0;
      ++frames;
    }
    loads += loaded;
    if (ran && !loaded && (limit == 0 || ++played < limit)) continue;
    state.PauseTiming();
    begin();
    state.ResumeTiming();
  }
  const auto per_frame = [frames](long n) {
    return frames ? static_cast<double>(n) / static_cast<double>(frames) : 0;
  };
  state.counters["allocs/frame"] = per_frame(allocated);
  state.counters["alloc frames"] = per_frame(allocating);
  state.counters["loads"] = static_cast<double>(loads);
}

double Min(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The replaced operator new above takes its memory from malloc, so free is its match; GCC cannot see that
// once it inlines a library allocation into one of these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
  const bench::Options options = bench::ParseOptions(
      argc, argv, "[--scene NAME] [--script FILE] [--autopilot] [--frames N] [benchmark flags]");
  std::printf("%s\n", bench::MachineLine().c_str());
  benchmark::RegisterBenchmark(("BM_SceneFrame/" + options.scene).c_str(), BM_SceneFrame, options)
      ->Unit(benchmark::kMicrosecond)
      ->ComputeStatistics("min", Min)
      ->ComputeStatistics("max", Max);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
