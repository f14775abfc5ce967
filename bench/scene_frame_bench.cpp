// One frame of game logic and physics, headless and without drawing: the main-loop frame of a scene
// loaded from the real assets (script lines, input, first frames, physics steps, UI, frame and late
// hooks, end of frame). With --script the scene is played as scripted and started again when the
// script quits (the restart is not timed). Also counts heap allocations per frame, which should be 0.
//   scene_frame_bench [--scene NAME] [--script FILE] [--autopilot] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/BenchSupport.h"

namespace {

std::atomic<long> allocations{0};

void BM_SceneFrame(benchmark::State& state, const bench::Options& options) {
  bench::Session session(options, false);
  session.Start();
  for (int i = 0; i < 60; ++i) session.Frame();  // first-frame hooks and caches settle outside the timing
  long frames = 0, allocated = 0;
  for (auto _ : state) {
    const long before = allocations.load(std::memory_order_relaxed);
    if (!session.Frame()) {
      state.PauseTiming();
      session.Start();
      session.Frame();
      state.ResumeTiming();
      continue;
    }
    allocated += allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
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
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

int main(int argc, char** argv) {
  const bench::Options options =
      bench::ParseOptions(argc, argv, "[--scene NAME] [--script FILE] [--autopilot] [benchmark flags]");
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
