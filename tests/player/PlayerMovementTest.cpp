// The ball controller on a flat floor with real physics: jump force and count, refills, the speed
// cap, pause, the jump-count indicator and the trail boost.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/content/Resources.h"
#include "player/BallFixture.h"
#include "src/game/GameManager.h"

using ball_testing::BallFixture;
using ball_testing::CountPlayed;
using sparkroll::PlayerMovement;

namespace {

// Exercises the ball controller through its calls and broadcast messages, then reads back
// velocity, jump counts, indicator scale, trail emission and the sound log. Each test, and each
// row of a table, begins with StartBall, which loads a new scene, lets the ball settle and clears
// the sound log, so rows do not affect one another. Jump changes the velocity within the call,
// while Move leaves its push to the physics tick. A tick is 0.02 s, so tick counts stand for
// times: 50 ticks are one second.
class PlayerMovementTest : public BallFixture {};

TEST_F(PlayerMovementTest, SetUpWritesTheFixedTuningAndFindsTheHierarchy) {
  StartBall();
  const PlayerMovement& b = Ball();
  EXPECT_EQ(b.speed, 15);
  EXPECT_EQ(b.jump_force, 11);
  EXPECT_EQ(b.max_speed, 10);
  EXPECT_EQ(b.jumps_max, 1);
  EXPECT_EQ(b.jump_fly_multiply, 0.5f);
  EXPECT_EQ(b.ground_dist, 0.7f);
  EXPECT_EQ(b.multiplicator, 1);
  EXPECT_EQ(b.ps_move_emition_extra_multiply_max, 3);
  EXPECT_EQ(b.ps_move_emition_extra_multiply_max_value, 16);
  // The references are compared by address with the objects found by path, so a same-named object
  // elsewhere would not pass.
  EXPECT_EQ(b.rb.Get(), &Body());
  EXPECT_EQ(b.static_obj.Get(), BallObject().FindChild("static"));
  EXPECT_EQ(b.jump_point_obj.Get(), BallObject().FindChild("static/jump_point"));
  EXPECT_EQ(b.ps_jump_obj.Get(), BallObject().FindChild("static/ps_jump"));
  // Fatal checks, because the lines below read through ps_move.
  ASSERT_TRUE(b.ps_jump);
  ASSERT_TRUE(b.ps_move);
  EXPECT_EQ(&b.ps_move->Owner(), BallObject().FindChild("ps_move"));
  // The emission handle points into the particle system itself, so a rate written through it is
  // the one the trail uses.
  EXPECT_EQ(b.ps_move_emition, &b.ps_move->emission);
  EXPECT_FALSE(b.ground_layer.Contains(BallObject().Layer()))
      << "the probe would always find the ball itself";
}

TEST_F(PlayerMovementTest, JumpCountsCarriedByTheGameManagerReplaceTheTemplateValuesWhenAboveZero) {
  struct Case {
    int carried_max, carried_left, jumps_max, jumps_left;
  };
  // The two counts are judged separately: {2, 0} takes the carried capacity of 2, but its 0 left
  // is not above zero, so the template's 1 stays.
  const Case cases[] = {{0, 0, 1, 1}, {3, 2, 3, 2}, {2, 0, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.carried_max) + "/" + std::to_string(c.carried_left));
    StartBall();
    // The counts a checkpoint continue carries live on the game manager.
    sparkroll::GameManager manager;
    // The plain floor scene has no game manager, so the test supplies one. Its counts and the
    // instance pointer must be in place before the second ball's first frame, when set-up reads
    // them.
    manager.cp_jumps_max = c.carried_max;
    manager.cp_jumps_left = c.carried_left;
    sparkroll::GameManager::instance = &manager;
    // A fresh ball, as a continue makes one: set-up runs at its first frame.
    engine::Instantiate(engine::TemplateRef{"player/Player"}, engine::Vec3{5, 3, 0})->SetName("Second");
    Ticks(1);
    // Looked up by its new name, since Ball() finds the first ball, which was set up before the
    // manager existed.
    const auto& second = *engine::Find("Second")->GetComponent<PlayerMovement>();
    EXPECT_EQ(second.jumps_max, c.jumps_max);
    EXPECT_EQ(second.jumps_left, c.jumps_left);
  }
}

TEST_F(PlayerMovementTest, JumpImpulseTable) {
  // Each case prepares the ball, then one Jump() is measured as a change of vertical velocity.
  struct Case {
    const char* name;
    // The count before prepare runs. Rows whose preparation jumps start with 2, so one is left for
    // the measured jump.
    int jumps_left;
    std::function<void(PlayerMovementTest&)> prepare;
    float impulse;  // expected, in the engine's units (velocity change times mass)
    int spent;
  };
  const Case cases[] = {
      {"resting on the ground", 1, [](PlayerMovementTest&) {}, 11, 1},
      {"probe still reports ground one tick after take-off", 2,
       [](PlayerMovementTest& t) {
         // The earlier jump spends one of the two. The row then shows that the probe, not the
         // upward speed, decides between the full 11 and the air jump's 11 * 0.5 = 5.5.
         t.Ball().Jump();
         t.Ticks(1);
         ASSERT_TRUE(t.Ball().on_ground);
         ASSERT_GT(t.Body().Velocity().y, 5);
       },
       11, 1},
      {"in the air, rising", 2,
       [](PlayerMovementTest& t) {
         t.Ball().Jump();
         ASSERT_GE(t.TicksUntil([&] { return !t.Ball().on_ground; }), 0);
         ASSERT_GT(t.Body().Velocity().y, 1);
       },
       5.5f, 1},
      {"in the air, falling fast", 2,
       [](PlayerMovementTest& t) {
         t.LiftIntoAir();
         ASSERT_GE(t.TicksUntil([&] { return t.Body().Velocity().y < -8; }), 0);
       },
       5.5f, 1},
      {"no jump left", 0, [](PlayerMovementTest&) {}, 0, 0},
      {"paused", 1, [](PlayerMovementTest& t) { t.Ball().Pause(); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartBall();
    // Raised for every row so that a count of 2 stays within the capacity.
    Ball().jumps_max = 2;
    Ball().jumps_left = c.jumps_left;
    c.prepare(*this);
    // A failed ASSERT inside prepare leaves only the lambda, so the test has to stop here itself.
    if (HasFatalFailure()) return;
    // Taken after prepare, so a jump made there is not counted as spent by the measured one.
    const int left_before = Ball().jumps_left;
    // No tick runs between the two readings, so gravity and damping have no part in the
    // difference.
    const engine::Vec2 before = Body().Velocity();
    Ball().Jump();
    const engine::Vec2 after = Body().Velocity();
    EXPECT_NEAR(after.y - before.y, c.impulse / Body().mass, 1e-4f) << "added to the present velocity";
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_EQ(left_before - Ball().jumps_left, c.spent);
    EXPECT_EQ(Ball().ps_jump->IsPlaying(), c.spent == 1) << "the burst goes with every jump";
  }
}

TEST_F(PlayerMovementTest, OneJumpFromTheGroundAndNoRefillUntilALanding) {
  StartBall();
  // The count is emptied by hand while the ball rests; 60 ticks (1.2 s) of ground contact must not
  // refill it, because the refill belongs to the change from air to ground.
  Ball().jumps_left = 0;
  Ticks(60);
  EXPECT_EQ(Ball().jumps_left, 0) << "resting on the ground refills nothing";
  Ball().jumps_left = 1;

  Ball().Jump();
  EXPECT_EQ(Ball().jumps_left, 0);
  ASSERT_GE(TicksUntil([&] { return !Ball().on_ground; }), 0);
  int airborne_ticks = 0;
  while (!Ball().on_ground && airborne_ticks < 300) {
    EXPECT_EQ(Ball().jumps_left, 0);
    const float vy = Body().Velocity().y;
    Ball().Jump();
    // Exact equality holds because no tick separates the two readings: a refused jump must leave
    // the velocity untouched.
    EXPECT_EQ(Body().Velocity().y, vy) << "no jump left in the air";
    Ticks(1);
    ++airborne_ticks;
  }
  // Tells a real landing from a loop that ran into its limit of 300 ticks.
  ASSERT_TRUE(Ball().on_ground);
  // StartBall cleared the log after the ball had settled, so the one sound counted comes from this
  // landing.
  EXPECT_EQ(CountPlayed("sounds/bounced"), 1) << "the landing";
  EXPECT_EQ(Ball().jumps_left, 1);
  Ticks(60);
  EXPECT_EQ(CountPlayed("sounds/bounced"), 1) << "resting is not landing again";

  // A capacity of two, both spent before the probe lets go of the ground: no refund until landing.
  Ball().jumps_max = 2;
  Ball().jumps_left = 2;
  // Goes from 2 to 1, then to 0 one tick later while the probe may still see the floor. A refill
  // tied to ground contact alone would hand the jumps back here.
  Ball().Jump();
  Ticks(1);
  Ball().Jump();
  EXPECT_EQ(Ball().jumps_left, 0);
  ASSERT_GE(TicksUntil([&] { return !Ball().on_ground; }), 0);
  // The predicate also checks as it polls: the count must be 0 on each airborne tick and 2 on the
  // very tick that reports ground.
  ASSERT_GE(TicksUntil([&] {
              EXPECT_EQ(Ball().jumps_left, Ball().on_ground ? 2 : 0);
              return Ball().on_ground;
            }),
            0);
  EXPECT_EQ(Ball().jumps_left, 2);
}

TEST_F(PlayerMovementTest, JumpPickupsTable) {
  struct Case {
    const char* message;
    int argument, jumps_max, jumps_left;
    int want_max, want_left;
  };
  // AddJumps stops at the capacity: 2 left plus 3 with a capacity of 4 gives 4, not 5.
  // AddJumpsHolder raises capacity and count together, so 2/2 becomes 3/3.
  const Case cases[] = {
      {"AddJumps", 1, 1, 0, 1, 1},       {"AddJumps", 1, 1, 1, 1, 1},  // capped at the capacity
      {"AddJumps", 3, 4, 2, 4, 4},       {"AddJumpsHolder", 1, 1, 0, 2, 1},
      {"AddJumpsHolder", 1, 2, 2, 3, 3},  // both rise, uncapped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " " + std::to_string(c.jumps_left) + "/" +
                 std::to_string(c.jumps_max));
    StartBall();
    Ball().jumps_max = c.jumps_max;
    Ball().jumps_left = c.jumps_left;
    ASSERT_TRUE(BallObject().BroadcastMessage(c.message, c.argument));
    EXPECT_EQ(Ball().jumps_max, c.want_max);
    EXPECT_EQ(Ball().jumps_left, c.want_left);
    // The sound plays once per pickup, even in the row where the cap leaves the count unchanged.
    EXPECT_EQ(CountPlayed("sounds/bonus"), 1);
  }
}

TEST_F(PlayerMovementTest, SteeringPushStopsAtTheSpeedCapTable) {
  struct Case {
    const char* name;
    bool in_air;
    float vx, force;
    bool pushes;
  };
  // Positive force steers left, so the row with vx -12 and force -1 pushes against the motion. It
  // still gets no push, because the cap looks at the size of the speed and not its direction.
  const Case cases[] = {
      {"ground, under the cap", false, 9.9f, 1, true},
      {"ground, at the cap", false, 10, 1, false},
      {"ground, above the cap, steering against it", false, -12, -1, false},
      {"air, under the cap", true, -9.9f, 1, true},
      {"air, at the cap", true, -10, -1, false},
      {"air, above the cap, steering against it", true, 12, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartBall();
    if (c.in_air) LiftIntoAir();
    ASSERT_EQ(Ball().on_ground, !c.in_air);
    Body().SetVelocity({c.vx, 0});
    // Cleared so that a spin seen afterwards can only come from the push.
    Body().SetAngularVelocity(0);
    Ball().Move(c.force);
    // Called directly instead of through Ticks, so the world takes no step and friction, gravity
    // and damping cannot blur the result.
    Ball().OnPhysicsTick();  // the push is made in a physics tick
    const float dt = engine::Time::FixedDelta();
    if (!c.pushes) {
      EXPECT_EQ(Body().Velocity().x, c.vx);
      EXPECT_EQ(Body().AngularVelocity(), 0);
    } else if (c.in_air) {
      // For force 1 and a tick of 0.02 s the impulse is -1 * 15 * 0.33 * 0.02 = -0.099, divided by
      // the mass. The minus sign turns a positive force into a push to the left.
      EXPECT_NEAR(Body().Velocity().x - c.vx, -c.force * 15 * 0.33f * dt / Body().mass, 1e-5f);
      EXPECT_EQ(Body().AngularVelocity(), 0);
    } else {
      EXPECT_EQ(Body().Velocity().x, c.vx) << "on the ground the push is a spin; friction does the rest";
      EXPECT_GT(Body().AngularVelocity() * c.force, 0) << "positive force spins counter-clockwise";
    }
  }
}

TEST_F(PlayerMovementTest, RollingPushesMoveTheBallAndTheStaticHolderStaysUprightOnIt) {
  StartBall();
  for (int i = 0; i < 30; ++i) {
    Ball().Move(-1);
    Ticks(1);
  }
  EXPECT_GT(Body().Velocity().x, 1) << "Move(-1) rolls to the right";
  EXPECT_GT(BallObject().Position().x, 0.1f);
  // Angles grow counter-clockwise, so rolling right makes the rotation negative.
  EXPECT_LT(BallObject().Rotation(), -30) << "rolling right turns the ball clockwise";
  const engine::SceneObject& holder = *BallObject().FindChild("static");
  EXPECT_FLOAT_EQ(holder.Rotation(), 0);
  EXPECT_NEAR(holder.Position().x, BallObject().Position().x, 1e-5f);
  EXPECT_NEAR(holder.Position().y, BallObject().Position().y, 1e-5f);
  // The holder takes x and y from the ball but keeps a depth of its own.
  EXPECT_FLOAT_EQ(holder.Position().z, 5);
}

// A slow page or phone draws fewer frames: steering held as long must roll the ball as far. (Pushes made
// once a frame, scaled by its time, overshot the speed cap by more in long frames.)
TEST_F(PlayerMovementTest, SteeringHeldForTwoSecondsRollsAsFarAtEveryFrameRate) {
  float distance_at_60 = 0;
  // 60 has to come first, as it sets the distance the other rates are compared with.
  for (const int per_second : {60, 120, 30, 20, 15, 10}) {
    SCOPED_TRACE(per_second);
    StartBall();
    const float start = BallObject().Position().x;
    for (int i = 0; i < per_second * 2; ++i) {
      // One call per frame has to serve however many ticks the frame holds: about five at 10
      // frames a second, and none in some frames at 120.
      Ball().Move(-1);
      Frames(1, 1.0f / per_second);
    }
    const float distance = BallObject().Position().x - start;
    if (per_second == 60) distance_at_60 = distance;
    EXPECT_NEAR(distance, distance_at_60, 0.02f * distance_at_60);
  }
}

TEST_F(PlayerMovementTest, WhilePausedNothingMovesOrJumpsButProbeTrailAndIndicatorGoOn) {
  StartBall();
  ASSERT_TRUE(BallObject().BroadcastMessage("Pause"));
  EXPECT_TRUE(Ball().pause);
  EXPECT_EQ(CountPlayed("sounds/pause"), 1);

  // The count must survive 30 refused jumps, and Move(1) must leave the ball where it stands.
  const int jumps = Ball().jumps_left;
  for (int i = 0; i < 30; ++i) {
    Ball().Move(1);
    Ball().Jump();
    Ticks(1);
  }
  EXPECT_EQ(Ball().jumps_left, jumps);
  EXPECT_NEAR(BallObject().Position().x, 0, 1e-4f);
  EXPECT_NEAR(Body().Velocity().Length(), 0, 1e-3f);

  // Dropped from a height while paused: the probe sees the fall and the landing, the trail runs.
  Ball().jumps_left = 0;
  // Starts from full size, so the later check proves the indicator shrank while paused. Halving
  // takes it below 0.01 in seven ticks (1/128).
  BallObject().FindChild("static/jump_point")->SetLocalScale({1, 1, 1});
  LiftIntoAir(6);
  EXPECT_FALSE(Ball().on_ground);
  ASSERT_GE(TicksUntil([&] { return Body().Velocity().y < -4; }), 0);
  EXPECT_TRUE(Ball().ps_move->IsPlaying());
  // Read before the tick, because the rate is written from the speed the ball has when the tick
  // begins; without a boost it is 8 per unit of speed.
  const float speed = Body().Velocity().Length();
  Ticks(1);
  EXPECT_NEAR(Ball().ps_move->emission.rate_over_time, speed * 8, 1e-3f);
  EXPECT_LT(BallObject().FindChild("static/jump_point")->LocalScale().x, 0.01f) << "eased towards 0 jumps";
  ASSERT_GE(TicksUntil([&] { return Ball().on_ground; }), 0);
  EXPECT_EQ(Ball().jumps_left, 1) << "a landing refills even while paused";

  ASSERT_TRUE(BallObject().BroadcastMessage("UnPause"));
  EXPECT_FALSE(Ball().pause);
  EXPECT_EQ(CountPlayed("sounds/unpause"), 1);
  Ball().Jump();
  EXPECT_EQ(Ball().jumps_left, 0);
}

TEST_F(PlayerMovementTest, IndicatorEasingTargetsTable) {
  // One easing step from a scale of (1, 1, 1): shrinking moves half-way, growing 3% of the way.
  struct Case {
    int jumps_left;
    bool on_ground;
    float target;
  };
  // With the same count, a ball in the air aims for an equal or larger size than one on the
  // ground. Counts outside 0 to 3, such as 4 and -1, share the target 1.2.
  const Case cases[] = {{0, true, 0},    {0, false, 0},    {1, true, 0},    {1, false, 0.5f},
                        {2, true, 0.5f}, {2, false, 0.7f}, {3, true, 0.8f}, {3, false, 1.2f},
                        {4, true, 1.2f}, {4, false, 1.2f}, {-1, true, 1.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.jumps_left) + (c.on_ground ? " on ground" : " in the air"));
    StartBall();
    if (!c.on_ground) LiftIntoAir();
    Ball().jumps_left = c.jumps_left;
    engine::SceneObject& indicator = *BallObject().FindChild("static/jump_point");
    indicator.SetLocalScale({1, 1, 1});
    // The message makes a single easing step at once, with no tick in between to add another.
    ASSERT_TRUE(BallObject().BroadcastMessage("UpdateJumpPoint"));
    // With 2 jumps in the air the target is 0.7, so the scale goes to 1 + 0.5 * (0.7 - 1) = 0.85.
    // With 3 the target is 1.2, giving 1 + 0.03 * 0.2 = 1.006. The z scale aims for 0 with the
    // same factor, so it moves slowly too when the indicator grows.
    const float t = 1 > c.target ? 0.5f : 0.03f;
    const engine::Vec3 s = indicator.LocalScale();
    EXPECT_FLOAT_EQ(s.x, 1 + t * (c.target - 1));
    EXPECT_FLOAT_EQ(s.y, 1 + t * (c.target - 1));
    EXPECT_FLOAT_EQ(s.z, 1 - t);
    // Left to the physics ticks, it settles on the target (z on 0).
    Ticks(c.on_ground ? 400 : 60);
    // Settling is checked only for the resting ball; a landing would change the falling ball's
    // ground state and with it the target.
    if (c.on_ground) {
      EXPECT_NEAR(indicator.LocalScale().x, c.target, c.target > 1 ? 0.01f : 1e-3f);
      EXPECT_NEAR(indicator.LocalScale().z, 0, 1e-3f);
    }
  }
}

TEST_F(PlayerMovementTest, TrailFollowsSpeedAndABoostRestartsAtSixteenForThreeSeconds) {
  StartBall();
  PlayerMovement& b = Ball();
  EXPECT_FALSE(b.ps_move->IsPlaying()) << "at rest";
  Body().SetVelocity({5, 0});
  Ticks(1);
  EXPECT_TRUE(b.ps_move->IsPlaying());

  // The boost factor is the time left over 3 s, times 16: after one second 2 / 3 * 16, about
  // 10.67. Added to the base of 8, the rate becomes about 18.67 per unit of speed.
  b.ExtraEmition();
  EXPECT_EQ(b.ps_move_emition_extra_multiply_left, 3);
  EXPECT_EQ(b.ps_move_emition_extra_multiply, 16);
  Ticks(50);  // one second of ticks
  EXPECT_NEAR(b.ps_move_emition_extra_multiply_left, 2, 1e-4f);
  EXPECT_NEAR(b.ps_move_emition_extra_multiply, 2.0f / 3 * 16, 1e-3f);
  const float speed_before_tick = Body().Velocity().Length();
  Ticks(1);
  // The rate is written from the speed at the tick, before the boost of that tick decays.
  EXPECT_NEAR(b.ps_move_emition->rate_over_time, speed_before_tick * (8 + 2.0f / 3 * 16), 1e-2f);

  ASSERT_TRUE(BallObject().BroadcastMessage("ExtraEmition"));
  EXPECT_EQ(b.ps_move_emition_extra_multiply_left, 3) << "restarts, not added";
  EXPECT_EQ(b.ps_move_emition_extra_multiply, 16);
  // The tolerance of one tick allows for rounding when 0.02 is subtracted about 150 times.
  const int ticks = TicksUntil([&] { return b.ps_move_emition_extra_multiply_left <= 0; });
  EXPECT_NEAR(ticks, 150, 1) << "3 s of 0.02 s ticks";
  const float after = b.ps_move_emition_extra_multiply;
  EXPECT_LE(after, 0);
  // One tick takes 0.02 / 3 * 16, about 0.107, off the factor, so the last one can overshoot zero
  // by no more than that.
  EXPECT_GT(after, -16.0f * 0.02f / 3 - 1e-4f) << "the last step may leave it just below 0";
  Ticks(10);
  EXPECT_EQ(b.ps_move_emition_extra_multiply, after) << "and there it stays";

  Body().SetVelocity({0, 0});
  // The spin has to go as well, or friction with the floor would set the ball rolling again.
  Body().SetAngularVelocity(0);
  Ticks(2);
  EXPECT_FALSE(b.ps_move->IsPlaying()) << "stopped under 1 unit/s";
}

// Seconds of sound in a generated 16-bit PCM WAV (44-byte header, byte rate at offset 28).
float WavSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Zeroed first, so a file that cannot be read yields a byte rate of 0 and the function returns 0
  // without asking for the file's size.
  unsigned char header[44] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const uint32_t byte_rate =
      header[28] | header[29] << 8 | header[30] << 16 | static_cast<uint32_t>(header[31]) << 24;
  // A file of 44144 bytes at 88200 bytes a second lasts (44144 - 44) / 88200 = 0.5 s.
  return byte_rate ? static_cast<float>(std::filesystem::file_size(path) - 44) / byte_rate : 0;
}

TEST_F(PlayerMovementTest, EveryJumpPlaysTheJumpSoundAndQuickOnesOverlap) {
  StartBall();
  Ball().jumps_max = 2;
  Ball().jumps_left = 2;
  Ball().Jump();
  Ticks(3);
  Ball().Jump();
  std::vector<engine::PlayedSound> jumps;
  for (const auto& s : engine::AudioLog::Played())
    if (s.clip == "sounds/jump") jumps.push_back(s);
  // Fatal, because the lines below index both entries.
  ASSERT_EQ(jumps.size(), 2u);
  EXPECT_FLOAT_EQ(jumps[0].volume, 1.0f);
  // Frames convert to seconds this way because Ticks runs frames of exactly one fixed step; three
  // of them make a gap of 0.06 s.
  const float gap = static_cast<float>(jumps[1].frame - jumps[0].frame) * engine::Time::kFixedStep;
  // Restricted to .wav, since WavSeconds reads the length from a WAV header.
  const std::string wav = rt().GetResources().Locate("sounds/jump", {".wav"});
  ASSERT_FALSE(wav.empty());
  EXPECT_LT(gap, WavSeconds(wav)) << "the second starts while the first still sounds, as a second one-shot";
}

}  // namespace
