// Rendering cost: one frame of the gallery scene at 1280×720 through the headless surface back end
// (collect, sort, tessellate, rasterise in software), and the collect-and-sort part alone.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/harness/Application.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace {

// Prepares a loaded, already played scene for the two benchmarks, which each build one of their
// own and time only calls on its renderer. No runtime frame runs inside their loops, so one moment
// of the scene is drawn or collected repeatedly. A failed load returns early and leaves `renderer`
// null, which a benchmark must check before use.
struct Gallery {
  Gallery() {
    engine::Log::SetQuiet(true);
    engine::AppOptions options;
    options.headless = true;
    options.data_dir = (std::filesystem::temp_directory_path() / "sparkroll-render-bench").string();
    app = std::make_unique<engine::Application>(options);
    engine::Runtime& rt = app->GetRuntime();
    if (!rt.LoadSceneNow("Gallery")) return;
    engine::Screen::Set(1280, 720);
    auto made = std::make_unique<engine::Renderer>(rt, engine::CreateSurfaceBackend(), false);
    // Taken before the move below hands ownership to the runtime; the pointer must not be used
    // once `app` is gone.
    renderer = made.get();
    rt.AddSystem(std::move(made));
    // 30 frames of 1/60 s play half a second, so the timed picture is not the scene's opening
    // frame.
    for (int i = 0; i < 30; ++i) rt.Frame(1.0f / 60);
    renderer->DrawFrame();  // textures made once, outside the timing
  }
  std::unique_ptr<engine::Application> app;
  engine::Renderer* renderer = nullptr;
};

void BM_RenderGalleryFrame1280x720(benchmark::State& state) {
  Gallery g;
  if (!g.renderer) {
    state.SkipWithError("the Gallery scene did not load");
    return;
  }
  for (auto _ : state) g.renderer->DrawFrame();
  // Collected once more after the loop, so counting the items adds nothing to the measured time.
  state.counters["items"] = static_cast<double>(g.renderer->Collect().Items().size());
}
BENCHMARK(BM_RenderGalleryFrame1280x720)->Unit(benchmark::kMicrosecond);

void BM_CollectGalleryItems(benchmark::State& state) {
  Gallery g;
  if (!g.renderer) {
    state.SkipWithError("the Gallery scene did not load");
    return;
  }
  // DoNotOptimize keeps the otherwise unused result from being optimised away.
  for (auto _ : state) benchmark::DoNotOptimize(g.renderer->Collect().Items().data());
}
BENCHMARK(BM_CollectGalleryItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
