// How the ball's template feels, measured on a flat floor at 60 frames a second and printed: jump
// height, time to top speed, stopping distance, air control. The bounds are the tuning goals the
// template's README gives; a change to the template that misses them fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "player/BallFixture.h"

using ball_testing::BallFixture;

namespace {

// Drives the ball through jumps, rolls and stops in frames of 1/60 s and holds the measured
// heights, distances and times against bounds. A measurement begins from a fresh StartBall, so the
// ball rests at x = 0, then input goes in and frames are counted until a speed or ground state is
// reached. Frames times kFrame gives seconds. The counting loops carry a frame limit, so a ball
// that never gets there ends the loop instead of hanging the run.
constexpr float kFrame = 1.0f / 60;

class BallFeelTest : public BallFixture {
 protected:
  // Besides printing, the figure goes into gtest's report as a property of the running test, keyed
  // by the label.
  void Report(const char* what, float value, const char* unit) {
    std::printf("[ ball feel ] %-44s %7.3f %s\n", what, value, unit);
    RecordProperty(what, std::to_string(value));
  }
  /// Holds the on-screen right button until |v.x| reaches the cap; seconds taken, or -1.
  float RollToTopSpeed() {
    EXPECT_TRUE(BallObject().BroadcastMessage("RightUIDown"));
    // Gives up after 600 frames, 10 s; the -1 then fails the caller's lower bound of 0.7. The
    // button is still down on return, so the caller has to send RightUIUp.
    for (int frame = 1; frame <= 600; ++frame) {
      Frames(1, kFrame);
      if (Body().Velocity().x >= Ball().max_speed) return frame * kFrame;
    }
    return -1;
  }
};

TEST_F(BallFeelTest, GroundJumpClearsTwoAndAHalfToThreeUnits) {
  StartBall();
  const float start = BallObject().Position().y;
  float top = start;
  Ball().Jump();
  int frames = 0;
  bool left_ground = false;
  // The ball starts with on_ground true, so without left_ground the loop would end before its
  // first frame and measure a height of 0.
  while (!(left_ground && Ball().on_ground) && frames < 300) {
    Frames(1, kFrame);
    ++frames;
    left_ground = left_ground || !Ball().on_ground;
    top = std::max(top, BallObject().Position().y);
  }
  const float height = top - start;
  Report("ground jump height", height, "units");
  Report("ground jump, take-off to landing probe", frames * kFrame, "s");
  EXPECT_GE(height, 2.5f);
  EXPECT_LE(height, 3.0f);
}

TEST_F(BallFeelTest, TopSpeedInAboutASecondAndAShortStop) {
  StartBall();
  const float to_top = RollToTopSpeed();
  Report("time to top speed (on-screen button)", to_top, "s");
  EXPECT_GE(to_top, 0.7f);
  EXPECT_LE(to_top, 1.3f);

  ASSERT_TRUE(BallObject().BroadcastMessage("RightUIUp"));
  const float released_at = BallObject().Position().x;
  int frames = 0;
  while (std::fabs(Body().Velocity().x) > 0.1f && frames < 1200) {
    Frames(1, kFrame);
    ++frames;
  }
  Report("coasting distance from top speed", BallObject().Position().x - released_at, "units");
  Report("coasting time from top speed", frames * kFrame, "s");
  EXPECT_LT(BallObject().Position().x - released_at, 8.0f) << "rolls on, but not like on ice";

  // A new scene, because the coasting run above has used up the ball's speed.
  StartBall();
  RollToTopSpeed();
  ASSERT_TRUE(BallObject().BroadcastMessage("RightUIUp"));
  ASSERT_TRUE(BallObject().BroadcastMessage("LeftUIDown"));
  const float brake_at = BallObject().Position().x;
  frames = 0;
  // The reverse push goes on past standstill, so the loop stops once the velocity is no longer to
  // the right.
  while (Body().Velocity().x > 0 && frames < 600) {
    Frames(1, kFrame);
    ++frames;
  }
  const float braking = BallObject().Position().x - brake_at;
  Report("braking distance from top speed (reverse)", braking, "units");
  Report("braking time from top speed (reverse)", frames * kFrame, "s");
  EXPECT_LT(braking, 5.0f);
}

TEST_F(BallFeelTest, KeyboardRampAndAirControl) {
  StartBall();
  rt().GetInput().SetKey(engine::Key::kRight, true);
  int frames = 0;
  while (Body().Velocity().x < Ball().max_speed && frames < 600) {
    Frames(1, kFrame);
    ++frames;
  }
  Report("time to top speed (keyboard, axis eases in)", frames * kFrame, "s");
  EXPECT_LE(frames * kFrame, 1.6f);
  rt().GetInput().SetKey(engine::Key::kRight, false);

  // A standing jump with the stick held right the whole flight.
  StartBall();
  Ball().Jump();
  rt().GetInput().SetPadStickX(1);
  frames = 0;
  // The probe can report ground for a moment after take-off; the flight loop below would end at
  // once if entered before it lets go.
  while (Ball().on_ground && frames < 30) {
    Frames(1, kFrame);
    ++frames;
  }
  float air_speed = 0;
  while (!Ball().on_ground && frames < 300) {
    air_speed = std::max(air_speed, Body().Velocity().x);
    Frames(1, kFrame);
    ++frames;
  }
  // The position itself is the drift, since StartBall puts the ball at x = 0.
  Report("air drift of a standing jump, stick held", BallObject().Position().x, "units");
  Report("sideways speed gained in that flight", air_speed, "units/s");
  EXPECT_GT(BallObject().Position().x, 0.8f) << "steerable in the air";
}

}  // namespace
