// Effect costs: a frame of ten particle systems holding 200 live particles each, as a busy level might
// show at once: simulated only (argument 0), drawn as discs (1) or as sprite quads (2).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Runtime.h"

namespace {

void BM_TenParticleSystemsOf200(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::Runtime rt({"/nonexistent", "/tmp"});
  std::vector<engine::ParticleSystem*> systems;
  for (int i = 0; i < 10; ++i) {
    auto& fx = engine::CreateObject("fx" + std::to_string(i));
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    ps.emission.rate_over_time = 200;
    ps.max_particles = 200;
    ps.start_lifetime = 1;
    ps.gravity_modifier = 0.3f;
    ps.seed = i + 1;
    if (state.range(0) == 2) ps.sprite.path = "sprites/fx/particle";
    systems.push_back(&ps);
  }
  for (int i = 0; i < 120; ++i) rt.Frame(1.0f / 60);
  engine::DrawList list;
  int alive = 0;
  for (auto _ : state) {
    rt.Frame(1.0f / 60);
    list.Clear();
    alive = 0;
    for (auto* ps : systems) {
      if (state.range(0)) ps->OnDraw(list);
      alive += ps->AliveCount();
    }
    benchmark::DoNotOptimize(list.Items().data());
  }
  state.counters["particles"] = alive;
}
BENCHMARK(BM_TenParticleSystemsOf200)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
