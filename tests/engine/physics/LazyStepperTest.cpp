// Scenery stepped by the physics world, whose steps wait while nothing can reach it: whatever reads it
// and whenever a ball comes, it must be exactly where stepping it every tick would have put it.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/TreeDump.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// An odd step, so that the rounding of every addition shows in the sum.
constexpr float kTurn = -0.37f;

// Steps through the physics world, lazily.
struct LazyTurn : Component, LazyStepper {
  void OnFirstFrame() override {
    started = true;
    World::Current().Require<PhysicsWorld>().StartStepping(*this, Owner());
  }
  void OnEnable() override {
    if (started) World::Current().Require<PhysicsWorld>().StartStepping(*this, Owner());
  }
  void OnDisable() override { World::Current().Require<PhysicsWorld>().StopStepping(*this); }
  void OnDestroy() override { World::Current().Require<PhysicsWorld>().ForgetStepper(*this); }
  void ApplyStep(SceneObject& o) override { o.SetLocalRotation(o.LocalRotation() + kTurn); }
  bool started = false;
};

// The same turn at every physics tick.
struct EagerTurn : Component {
  void OnPhysicsTick() override { Owner().SetLocalRotation(Owner().LocalRotation() + kTurn); }
};

class LazyStepperTest : public testing_support::EngineFixture {
 protected:
  // A ball at rest on a floor, and far from it two turning planks (`turner` their turning component,
  // one of them to be stopped) and a turning cog with no body.
  void Start(const char* turner) {
    auto turning = [&](const char* name, int x, int rotation, bool body) {
      return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
             R"(, 2], "rotation": )" + std::to_string(rotation) + R"(, "components": [)" +
             (body ? R"({"type": "BoxCollider2D", "size": [4, 0.3]}, )" : "") + R"({"type": ")" + turner +
             R"("}]})";
    };
    StartRuntime({{"S", R"({"objects": [
      {"name": "floor", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
      {"name": "ball", "position": [0, 0.5], "components": [{"type": "Rigidbody2D"},
        {"type": "CircleCollider2D", "radius": 0.5}]}, )" +
                            turning("plank", 60, 10, true) + ", " + turning("stopped", 100, -20, true) +
                            ", " + turning("cog", -60, 0, false) + "]}"}});
    rt().GetRegistry().Add<LazyTurn>("LazyTurn");
    rt().GetRegistry().Add<EagerTurn>("EagerTurn");
    ASSERT_TRUE(rt().LoadSceneNow("S"));
  }
  float DumpedRotation(const char* name) {
    const nlohmann::json dump = DumpTree(rt());
    for (const auto& o : dump["objects"])
      if (o["name"] == name) return o["rotation"].get<float>();
    ADD_FAILURE() << name << " is not in the dump";
    return 0;
  }
  // What the plank, the cog and the ball show over a run: read by a ray and the tree dump while far,
  // through a stop and a restart, then with the ball put onto the plank.
  std::vector<float> Play(const char* turner, std::vector<int>& behind) {
    Start(turner);
    std::vector<float> seen;
    auto note_behind = [&] { behind.push_back(rt().Physics().BehindCount()); };
    Frames(150);
    note_behind();
    auto hit = Physics2D::Raycast({60.8f, 10}, {0, -1}, 20);
    EXPECT_TRUE(hit);
    if (hit) seen.insert(seen.end(), {hit->normal.x, hit->normal.y, hit->point.y - 2});
    Frames(40);
    note_behind();
    seen.push_back(DumpedRotation("plank"));
    seen.push_back(DumpedRotation("cog"));
    Frames(40);
    Component& plank_turn = *Find("plank")->Components().back();
    plank_turn.SetEnabled(false);
    Find("stopped")->Components().back()->SetEnabled(false);
    Frames(30);
    note_behind();
    seen.push_back(Find("plank")->Rotation());
    Frames(30);
    plank_turn.SetEnabled(true);
    Frames(60);
    note_behind();
    // Onto the turning plank's face, off its hub: it wakes in the step it is met, and that step's
    // turn moves the ball.
    SceneObject& plank = *Find("plank");
    const float angle = plank.Rotation() * kDegToRad;
    const Vec2 along{std::cos(angle), std::sin(angle)}, up{-along.y, along.x};
    const float side = std::cos(angle) > 0 ? 0.64f : -0.64f;
    Find("ball")->SetPosition({plank.Position().xy() + along * 1.2f + up * side, 0});
    for (int f = 0; f < 100; ++f) {
      Frames(1);
      const Vec3 ball = Find("ball")->Position();
      seen.insert(seen.end(), {ball.x, ball.y, Find("ball")->Rotation(), plank.Rotation()});
    }
    // Above the stopped plank's hub, with nothing reading the plank: only the ball coming near
    // settles it, and the ball lands on it where its stop left it.
    Find("ball")->SetPosition({100, 4, 0});
    for (int f = 0; f < 100; ++f) {
      Frames(1);
      const Vec3 ball = Find("ball")->Position();
      seen.insert(seen.end(), {ball.x, ball.y, Find("ball")->Rotation()});
    }
    seen.push_back(Find("stopped")->Rotation());
    seen.push_back(Find("cog")->LocalRotation());
    return seen;
  }
};

TEST_F(LazyStepperTest, AFarStepperIsWhereEveryTickWouldHavePutItForEveryReaderAndTheBall) {
  std::vector<int> eager_behind, lazy_behind;
  const std::vector<float> eager = Play("EagerTurn", eager_behind);
  const std::vector<float> lazy = Play("LazyTurn", lazy_behind);
  ASSERT_EQ(lazy.size(), eager.size());
  for (size_t i = 0; i < lazy.size(); ++i) EXPECT_EQ(lazy[i], eager[i]) << "value " << i << " of the run";
  // Far from the ball the planks and the cog owe their steps (a stopped one still owes those before its
  // stop) until something reads them.
  EXPECT_EQ(lazy_behind, (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(eager_behind, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(LazyStepperTest, AStepperMovedIntoReachOfABodyIsSteppedAtEveryStepFromThen) {
  Start("LazyTurn");
  Frames(20);
  ASSERT_EQ(rt().Physics().BehindCount(), 3);
  SceneObject& plank = *Find("plank");
  plank.SetPosition({1, 3, 0});  // above the ball; settles what it owed first
  float expected = plank.LocalRotation();
  const int64_t from = rt().Physics().StepCount();
  Frames(30);
  EXPECT_EQ(rt().Physics().BehindCount(), 2) << "the other plank and the cog, still far";
  for (int64_t step = from; step < rt().Physics().StepCount(); ++step) expected += kTurn;
  EXPECT_EQ(plank.LocalRotation(), expected);
}

}  // namespace
