// Bounce pads, the wind and rotators acting on the real ball (or their own object) in small maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "elements/LevelFixture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using namespace elements_testing;
using engine::Vec2;

class Movers : public LevelFixture {};

TEST_F(Movers, BouncePadsReplaceTheFallingSpeedAndKeepTheHorizontalOne) {
  struct Pad {
    const char* cls;
    std::vector<Prop> props;
    float fall;  // the ball's speed when it meets the pad
    float expected;
  };
  const std::vector<Pad> pads = {{"jumper", {}, -2, 11},
                                 {"jumper_6", {}, -9, 13.5f},
                                 {"jumper_8", {}, -4, 16.0f},
                                 {"jumper_10", {}, -14, 18.5f},
                                 {"jumper", {{"height", "int", 7}}, -6, 11}};
  std::string map;
  for (size_t i = 0; i < pads.size(); ++i)
    map += (i ? ", " : "") + Point(pads[i].cls, 8.0f * static_cast<float>(i), 0, pads[i].props);
  StartLevel(map);
  for (size_t i = 0; i < pads.size(); ++i) {
    SCOPED_TRACE(pads[i].cls);
    PutBall({8.0f * static_cast<float>(i) - 0.3f, 1.6f}, {2.5f, pads[i].fall});
    float vx_before = 0;
    for (int tick = 0; tick < 30 && Body().Velocity().y <= 0; ++tick) {
      vx_before = Body().Velocity().x;
      Ticks(1);
    }
    EXPECT_FLOAT_EQ(Body().Velocity().y, pads[i].expected);
    EXPECT_NEAR(Body().Velocity().x, vx_before, 0.01f) << "horizontal speed kept (the step's air drag aside)";
  }
}

TEST_F(Movers, ABouncePadKeepsTheHorizontalSpeedOfABallFallingFromAnyHeight) {
  StartLevel(Point("jumper_8", 0, 0));
  // From a hop to a fall at the engine's cap on what a body covers in a step (2 units: 100 u/s).
  for (float height : {0.5f, 2.0f, 6.0f, 12.0f, 20.0f, 40.0f, 80.0f, 240.0f}) {
    SCOPED_TRACE(testing::Message() << "from " << height);
    // Starts where it drifts onto the middle of the pad (gravity about 20.6 u/s², air drag aside).
    constexpr float kDrift = 1.43f;
    PutBall({-kDrift * std::sqrt(2 * height / 20.6f), 0.6f + height}, {kDrift, 0});
    // The speeds of the last step of the fall; the pad may act a step after the ball meets its base.
    float vx_before = 0, vy_before = 0;
    for (int tick = 0; tick < 300 && Body().Velocity().y < 10; ++tick) {
      if (Body().Velocity().y < 0) {
        vx_before = Body().Velocity().x;
        vy_before = Body().Velocity().y;
      }
      Ticks(1);
    }
    EXPECT_FLOAT_EQ(Body().Velocity().y, 16.0f) << "met at " << -vy_before << " u/s";
    EXPECT_NEAR(Body().Velocity().x, vx_before, 0.01f) << "met at " << -vy_before << " u/s";
  }
}

TEST_F(Movers, TheWindPushesOnlyWhileTheBallRisesSlowerThanTen) {
  StartLevel(Box("wind_up", -1, 0.2f, 1, 30));
  // One physics step of the template's wind (force 20) on the ball (mass 1): 20 × 80 × 0.02 × 0.02.
  constexpr float kPush = 0.64f;
  // The same step in still air, at the same speed, measured on the ball outside the zone.
  auto still_air_step = [&](float vy) {
    PutBall({20, 10}, {0, vy});
    Ticks(1);
    return Body().Velocity().y - vy;
  };
  // Rising faster than the limit, falling slower than it and falling faster than it (high enough to
  // be pushed for the steps measured).
  for (auto [start, height] : {std::pair{14.0f, 5.0f}, std::pair{-6.0f, 5.0f}, std::pair{-14.0f, 25.0f}}) {
    SCOPED_TRACE(start);
    std::vector<float> vy = {start};
    PutBall({0, height}, {0, start});
    for (int tick = 0; tick < 40; ++tick) {
      Ticks(1);
      vy.push_back(Body().Velocity().y);
    }
    PutBall({20, 10});
    Ticks(1);  // out of the zone: the push decided in the last step inside is spent here
    // The push decided after step k acts in step k + 1; the first two steps settle the contact.
    int pushed = 0, coasting = 0;
    for (size_t k = 2; k + 1 < vy.size(); ++k) {
      const float push = (vy[k + 1] - vy[k]) - still_air_step(vy[k]);
      EXPECT_NEAR(push, vy[k] < 10 ? kPush : 0.0f, 0.02f) << "step " << k << " at vy " << vy[k];
      ++(vy[k] < 10 ? pushed : coasting);
    }
    EXPECT_GT(pushed, 0);
    if (start > 10) {
      EXPECT_GT(coasting, 0) << "the fast rise was seen unpushed";
    }
  }
}

TEST_F(Movers, ARotatorTurnsItsObjectByAFifthOfADegreePerUnitOfSpeedEachTick) {
  StartLevel(Box("rotator", -2, 3, 2, 3.3f, {{"speed", "float", 5}}, "ccw") + ", " +
             Box("rotator", 6, 3, 10, 3.3f, {}, "template_default"));
  engine::SceneObject* ccw = MapObject("ccw");
  engine::SceneObject* slow = MapObject("template_default");
  ASSERT_TRUE(ccw && slow);
  const float ccw_start = ccw->Rotation(), slow_start = slow->Rotation();
  Ticks(10);
  EXPECT_NEAR(ccw->Rotation() - ccw_start, 10.0f, 1e-3f) << "speed 5: 1° counter-clockwise per tick";
  EXPECT_NEAR(slow->Rotation() - slow_start, -4.0f, 1e-3f) << "the template's -2: 0.4° clockwise per tick";
}

}  // namespace

TEST_F(Movers, ABallFallingOntoATurningPlankLandsOnItFromAnyHeight) {
  // The shipped plank (3.2 × 0.32, turning 0.4° a tick) about (0, 10).
  StartLevel(Box("rotator", -1.6f, 9.84f, 1.6f, 10.16f, {}, "plank"));
  engine::SceneObject* plank = MapObject("plank");
  ASSERT_NE(plank, nullptr);
  struct Drop {
    float height;  // above the plank's centre
    float speed;   // downward, at the start
  };
  // Falling past the hub at 0.8 (it meets the arm there at any angle of the ride, up to 50°), from
  // rest up to the engine's cap on what a body covers in a step (2 units: 100 u/s).
  const Drop drops[] = {{2, 0}, {8, 0}, {16, 0}, {28, 0}, {40, 0}, {60, 0}, {10, 60}, {10, 100}};
  for (const Drop& d : drops) {
    SCOPED_TRACE(testing::Message() << "from " << d.height << " at " << d.speed << " u/s");
    plank->SetLocalRotation(0);  // at most 50° by the time the ball arrives
    PutBall({0.8f, 10 + d.height}, {0, -d.speed});
    // Falls until something stops it: the plank, or the floor 10 units below it.
    float impact = d.speed;
    for (int tick = 0; tick < 200 && -Body().Velocity().y > impact - 2; ++tick) {
      impact = std::max(impact, -Body().Velocity().y);
      Ticks(1);
    }
    // Which side of the plank's middle line the ball is on.
    const float angle = plank->Rotation() * engine::kDegToRad;
    const engine::Vec3 from_hub = BallObject().Position() - plank->Position();
    EXPECT_GT(-from_hub.x * std::sin(angle) + from_hub.y * std::cos(angle), 0)
        << "stopped at " << impact << " u/s, the plank at " << plank->Rotation() << "°";
  }
}
