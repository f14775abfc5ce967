// Engine core costs: one frame of an idle scene with 1,000 objects, and one physics step with a
// ball rolling over 300 static shapes.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Runtime.h"

namespace {

// Each benchmark builds its own Runtime and fills it before the timed loop, so the setup is not
// measured. The frame benchmark times whole runtime frames over objects carrying this component;
// the physics one leaves Runtime::Frame out and steps the world itself.
struct Idle : engine::Component {
  int frames = 0;
  void OnFrame() override { ++frames; }
};

void BM_IdleFrame1000Objects(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::Runtime rt({"/nonexistent", "/tmp"});
  rt.GetRegistry().Add<Idle>("Idle");
  // 100 groups with 9 items each: 100 + 900 = 1,000 objects, the number the counter below states
  // by hand. Only the 900 items carry an Idle.
  for (int i = 0; i < 100; ++i) {
    auto& group = engine::CreateObject("group" + std::to_string(i));
    for (int k = 0; k < 9; ++k) engine::CreateObject("item", &group).AddComponent<Idle>();
  }
  for (auto _ : state) rt.Frame(1.0f / 60);
  state.counters["objects"] = 1000;
}
BENCHMARK(BM_IdleFrame1000Objects)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBallOn300Shapes(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::Runtime rt({"/nonexistent", "/tmp"});
  for (int i = 0; i < 300; ++i) {
    auto& tile = engine::CreateObject("tile");
    // Tiles one unit wide stand one unit apart; their heights climb 0.05 at a time to 0.30, then
    // drop to 0 at every seventh tile.
    tile.SetPosition({i * 1.0f, (i % 7) * 0.05f, 0});
    tile.AddComponent<engine::BoxCollider2D>().size = {1, 0.5f};
  }
  auto& ball = engine::CreateObject("ball");
  ball.SetPosition({1, 2, 0});
  ball.AddComponent<engine::Rigidbody2D>();
  ball.AddComponent<engine::CircleCollider2D>();
  auto* rb = ball.GetComponent<engine::Rigidbody2D>();
  auto& world = rt.Physics();
  for (auto _ : state) {
    // Torque is added only below speed 5, so the ball is kept rolling without being driven ever
    // faster.
    if (rb->Velocity().x < 5) rb->AddTorque(-0.3f, engine::ForceMode::kImpulse);
    world.Step(0.02f);
    world.DeliverContacts();
    // The last tile is centred at x = 299; going back at 290 keeps the ball over the shapes
    // however many iterations run.
    if (ball.Position().x > 290) ball.SetPosition({1, 2, 0});
  }
}
BENCHMARK(BM_PhysicsStepBallOn300Shapes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
