// The autopilot drives the real ball over real physics through the input a player uses.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "player/BallFixture.h"
#include "src/game/Autopilot.h"

namespace {

class AutopilotTest : public ball_testing::BallFixture {};

// The text starts with a comma, so it can only follow another object in the scene's list.
std::string Waypoint(int order, float x, float y, bool jump) {
  return R"(,{"name": "wp)" + std::to_string(order) + R"(", "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) + R"(], "components": [{"type": "Waypoint", "order": )" + std::to_string(order) +
         R"(, "jump": )" + (jump ? "true" : "false") + "}]}";
}

// The waypoints are listed as 2, 1, 3, 4, so the route must come from their `order` field and not
// from their place in the scene. Sorted, it runs x = 4.2, 12, 8, 2, with jumps at 4.2 and 8, on
// either side of the wall.
TEST_F(AutopilotTest, FollowsTheRouteJumpsAWallAndComesBack) {
  // A 1-unit wall at x = 6: the route jumps it on the way out, and again on the way back.
  StartBall(
      R"(,{"name": "wall", "position": [6, 0.5], "layer": "Ground", "components": [{"type": "BoxCollider2D", "size": [0.4, 1]}]},
               {"name": "autopilot", "components": [{"type": "Autopilot", "always_on": true}]})" +
      Waypoint(2, 12, 0.5f, false) + Waypoint(1, 4.2f, 0.5f, true) + Waypoint(3, 8, 0.5f, true) +
      Waypoint(4, 2, 0.5f, false));
  auto& pilot = *engine::Find("autopilot")->GetComponent<sparkroll::Autopilot>();
  float furthest = 0;
  // The furthest x is gathered on each check because the ball ends up back near the start. Next()
  // counts from 0, so 4 means that all four waypoints are behind it.
  const int ticks = TicksUntil(
      [&] {
        furthest = std::max(furthest, BallObject().Position().x);
        return pilot.Next() == 4;
      },
      1500);
  ASSERT_GT(ticks, 0) << "the route was not finished; stopped before waypoint " << pilot.Next();
  EXPECT_GT(furthest, 11.5f) << "it went over the wall to the far waypoint";
  EXPECT_LT(BallObject().Position().x, 2.5f) << "and came back over it";
  EXPECT_TRUE(pilot.Active());
}

// The waypoint at x = 10 would draw the ball away if the pilot were driving, so staying near 0 for
// 120 ticks shows that it sends no input.
TEST_F(AutopilotTest, StaysOffWithoutTheOptionAndLeavesInputAlone) {
  StartBall(R"(,{"name": "autopilot", "components": [{"type": "Autopilot"}]})" +
            Waypoint(1, 10, 0.5f, false));
  Ticks(120);
  EXPECT_FALSE(engine::Find("autopilot")->GetComponent<sparkroll::Autopilot>()->Active());
  EXPECT_NEAR(BallObject().Position().x, 0, 0.05f);
}

}  // namespace
