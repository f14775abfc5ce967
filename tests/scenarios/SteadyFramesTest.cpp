// A level frame allocates nothing once the level runs steadily: the autopilot rolling and jumping the
// real ball over real physics (contacts, the ground probe, kinematic rotators), the timer text, the
// trail, the camera and animated scenery (flowers switching sprites at their animation events).
// Pickups are taken off the level first, since taking one builds its effect from a template, and so
// are analytics zones, which write an event; the first two seconds warm what is made once (sounds,
// sprites, contact lists).
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "scenarios/FlowScenario.h"
#include "src/elements/AddJump.h"
#include "src/elements/AddJumpsHolder.h"
#include "src/elements/AnalEvent.h"
#include "src/elements/CheckPoint.h"
#include "src/elements/Spark.h"
#include "src/game/Autopilot.h"
#include "src/game/GameManager.h"
#include "support/AllocationCounter.h"

namespace {

class SteadyFrames : public testing_support::FlowScenario {
 protected:
  void TakeOffPickups() {
    std::vector<engine::SceneObject*> pickups;
    struct Walk {
      static void Run(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
        if (o.GetComponent<sparkroll::Spark>() || o.GetComponent<sparkroll::CheckPoint>() ||
            o.GetComponent<sparkroll::AddJump>() || o.GetComponent<sparkroll::AddJumpsHolder>() ||
            o.GetComponent<sparkroll::AnalEvent>())
          out.push_back(&o);
        for (const auto& child : o.Children()) Run(*child, out);
      }
    };
    for (const auto& root : rt().SceneRoots()) Walk::Run(*root, pickups);
    ASSERT_FALSE(pickups.empty()) << "the level has pickups to take off";
    for (engine::SceneObject* o : pickups) o->SetActive(false);
  }
};

TEST_F(SteadyFrames, ALevelPlayedByTheAutopilotAllocatesNothingPerFrame) {
  for (const char* level : {"Level_01_01", "Level_01_07", "Level_5"}) {
    SCOPED_TRACE(level);
    Launch(level);
    auto* pilot = engine::FindComponent<sparkroll::Autopilot>();
    ASSERT_NE(pilot, nullptr);
    pilot->always_on = true;
    TakeOffPickups();
    Frames(120);
    engine::SceneObject* ball = Object("Player");
    ASSERT_NE(ball, nullptr);
    const float start_x = ball->Position().x;
    const std::string timer_before = Game().timer->text;

    long allocations = 0;
    {
      testing_support::AllocationCounter counter;
      Frames(480);
      allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0) << "heap allocations in 480 steady frames";
    EXPECT_GT(std::abs(ball->Position().x - start_x), 10) << "the ball was rolling all along";
    EXPECT_NE(Game().timer->text, timer_before) << "and the timer running";
  }
}

}  // namespace
