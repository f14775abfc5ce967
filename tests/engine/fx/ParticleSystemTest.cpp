// Particle systems built from scene files: emission by rate, bursts, cycles and stopping; scaled time;
// the seeded random stream; world and local space under gravity; drawing; one-off effects that clean up.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Loads particle systems from scene text, steps time by fixed frames and checks counts, positions
// and drawn items against values worked out by hand. Start builds the scene, System picks the
// object "p" plus an index, and Seconds advances it; the one-off effect test sets up its own
// templates instead. Most tests make the outcome predictable by giving particles a very long life,
// no speed or a single burst, so that one behaviour shows at a time. Changing the frame length or
// a field left at its default can therefore shift the expected numbers.
class ParticleSystemTest : public testing_support::EngineFixture {
 protected:
  /// One scene of objects named "p0", "p1", ... each with a ParticleSystem of the given fields, placed
  /// `spacing` apart along x.
  void Start(const std::vector<std::string>& systems, int spacing = 10) {
    // The given fields are pasted after "type" and a comma, so they must be a non-empty run of
    // JSON members without braces or a trailing comma. With the default spacing "p2" stands at x =
    // 20. The spacing must not be negative, as it is converted to size_t before the
    // multiplication.
    std::string objects;
    for (size_t i = 0; i < systems.size(); ++i)
      objects += std::string(i ? "," : "") + R"({"name": "p)" + std::to_string(i) + R"(", "position": [)" +
                 std::to_string(i * static_cast<size_t>(spacing)) +
                 R"(, 0], "components": [{"type": "ParticleSystem", )" + systems[i] + "}]}";
    StartRuntime({{"S", R"({"objects": [)" + objects + "]}"}});
    ASSERT_TRUE(rt().LoadSceneNow("S"));
  }
  ParticleSystem& System(int i = 0) { return *Find("p" + std::to_string(i))->GetComponent<ParticleSystem>(); }
  // Divides by the frame length and rounds to the nearest whole frame: 2 s is 120 frames at 1/60 s
  // and 100 frames at 0.02 s.
  void Seconds(float s, float dt = 1.0f / 60) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
};

// Long-lived particles, so that the alive count is the emitted count.
const std::string kKeep = R"("start_lifetime": 100, "max_particles": 1000, )";

TEST_F(ParticleSystemTest, EmissionFollowsRateBurstsCyclesAndLimits) {
  struct Case {
    const char* name;
    std::string fields;
    float seconds;
    int alive;
    bool playing;
    // Rows that leave this out run at 60 frames a second; the short-frame row overrides it to
    // expose rounding in the emission sum.
    float dt = 1.0f / 60;
  };
  // Expected counts are rate times emitting time plus bursts. 2.5 a second for 2 s gives 5. The
  // non-looping row names no duration and expects 10 at 10 a second, so it rests on a default of 1
  // s. The looping row bursts at 0, 1 and 2 s, so 2.5 s gives 3 * 2 = 6. At the cap, 1000 a second
  // still leaves 10.
  const Case cases[] = {
      {"fractional rate adds up",
       kKeep + R"("emission": {"rate_over_time": 2.5}, "duration": 5, "looping": false)", 2, 5, true},
      // 0.02 is a shade under 0.02 in float: a hundred of them must still make the fifth particle.
      {"fractional rate adds up in short frames",
       kKeep + R"("emission": {"rate_over_time": 2.5}, "duration": 5, "looping": false)", 2, 5, true, 0.02f},
      {"a non-looping system stops after its duration",
       kKeep + R"("emission": {"rate_over_time": 10}, "looping": false)", 3, 10, false},
      {"bursts wait for their time",
       kKeep +
           R"("emission": {"rate_over_time": 0, "bursts": [{"time": 0, "count": 3}, {"time": 0.5, "count": 4}]})",
       0.25f, 3, true},
      {"bursts add up",
       kKeep +
           R"("emission": {"rate_over_time": 0, "bursts": [{"time": 0, "count": 3}, {"time": 0.5, "count": 4}]})",
       0.75f, 7, true},
      {"a looping system bursts every cycle",
       kKeep + R"("emission": {"rate_over_time": 0, "bursts": [{"time": 0, "count": 2}]}, "duration": 1)",
       2.5f, 6, true},
      {"max_particles caps the live count",
       R"("start_lifetime": 100, "max_particles": 10, "emission": {"rate_over_time": 1000})", 1, 10, true},
      {"without play_on_awake nothing starts",
       kKeep + R"("emission": {"rate_over_time": 10}, "play_on_awake": false)", 1, 0, false},
  };
  for (const auto& c : cases) {
    // Starting again for each row gives it a fresh system, so no particles or playback time carry
    // over from the row before.
    Start({c.fields});
    EXPECT_FALSE(Log::Contains("warning")) << c.name << ": " << (Log::Lines().empty() ? "" : Log::Lines()[0]);
    Seconds(c.seconds, c.dt);
    EXPECT_EQ(System().AliveCount(), c.alive) << c.name;
    EXPECT_EQ(System().IsPlaying(), c.playing) << c.name;
  }
}

TEST_F(ParticleSystemTest, StopEndsEmissionLiveParticlesFinishAndPlayStartsAgain) {
  Start({R"("start_lifetime": 1, "emission": {"rate_over_time": 10}, "duration": 10)"});
  // At 10 a second, particles are born at 0.1, 0.2, 0.3, 0.4 and 0.5 s. With a life of one second
  // the first dies at 1.1 s, which the checks below depend on.
  Seconds(0.5f);
  EXPECT_EQ(System().AliveCount(), 5);
  System().Stop();
  EXPECT_FALSE(System().IsPlaying());
  Seconds(0.3f);
  EXPECT_EQ(System().AliveCount(), 5) << "stopping keeps the live particles";
  // The clock now stands at 1.25 s: the particles born at 0.1 and 0.2 s are gone, and the one born
  // at 0.3 s has 0.05 s left.
  Seconds(0.45f);
  EXPECT_EQ(System().AliveCount(), 3) << "and they die at the end of their lifetime (emitted at 0.1 s apart)";
  System().Play();
  // At 1.75 s the last of the old particles, due at 1.5 s, has died, so the five counted here all
  // come from the new playback.
  Seconds(0.5f);
  EXPECT_EQ(System().AliveCount(), 5);
}

TEST_F(ParticleSystemTest, NothingMovesOrIsEmittedAtTimeScaleZero) {
  Start({R"("start_lifetime": 100, "start_speed": 3, "emission": {"rate_over_time": 20})"});
  Seconds(0.5f);
  ASSERT_EQ(System().AliveCount(), 10);
  const Vec2 before = System().ParticlePosition(0);
  Time::SetScale(0);
  // A second at normal scale would add 20 particles and move the first one by 3 units, so any leak
  // of unscaled time is plain to see.
  Seconds(1);
  EXPECT_EQ(System().AliveCount(), 10);
  EXPECT_EQ(System().ParticlePosition(0), before);
  Time::SetScale(1);
  // One frame at speed 3 is a move of 0.05, enough for the inexact comparison to differ. It also
  // shows that the pause did not end the playback.
  Frames(1);
  EXPECT_NE(System().ParticlePosition(0), before);
}

TEST_F(ParticleSystemTest, TheSeedAloneDecidesWhereParticlesGo) {
  const std::string fields =
      R"("start_speed": 2, "spread_degrees": 360, "emission": {"rate_over_time": 30}, "seed": )";
  // Spacing 0 puts the three systems on one spot, so their particle positions can be compared
  // directly.
  Start({fields + "7", fields + "7", fields + "8"}, 0);
  Seconds(0.5f);
  // The loop reads 15 particles by index from both systems of seed 7, so their counts are required
  // first.
  ASSERT_EQ(System(0).AliveCount(), 15);
  ASSERT_EQ(System(1).AliveCount(), 15);
  bool differs_from_other_seed = false;
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(System(0).ParticlePosition(i), System(1).ParticlePosition(i)) << i;
    // One differing position is enough; the two seeds may agree on some particles.
    differs_from_other_seed |= System(0).ParticlePosition(i) != System(2).ParticlePosition(i);
  }
  EXPECT_TRUE(differs_from_other_seed);
}

TEST_F(ParticleSystemTest, WorldParticlesStayWhereEmittedLocalOnesFollowAndGravityPulls) {
  // A single particle with no speed of its own leaves the object's movement and gravity as the
  // causes of any change in position.
  const std::string still =
      R"("start_speed": 0, "start_lifetime": 100, "emission": {"rate_over_time": 0, "bursts": [{"time": 0, "count": 1}]}, )";
  Start({still + R"("world_space": true)", still + R"("world_space": false)",
         still + R"("gravity_modifier": 0.5)"});
  // The burst has to happen before the objects are moved; otherwise the world-space particle would
  // be born at the new place and prove nothing.
  Frames(1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(System(i).AliveCount(), 1);
  Find("p0")->SetPosition({0, 5});
  Find("p1")->SetPosition({10, 5});
  Seconds(1);
  // Both objects went up by 5. The world-space particle stays at its birthplace (0, 0), while the
  // local one goes along to (10, 5).
  EXPECT_EQ(System(0).ParticlePosition(0), (Vec2{0, 0}));
  EXPECT_EQ(System(1).ParticlePosition(0), (Vec2{10, 5}));
  // Half of gravity for one second: about 0.5 * 4.905 * 1^2 down (the step integrates slightly ahead).
  const Vec2 fallen = System(2).ParticlePosition(0);
  EXPECT_FLOAT_EQ(fallen.x, 20);
  EXPECT_NEAR(fallen.y, -0.5f * 4.905f, 0.1f);
}

TEST_F(ParticleSystemTest, DrawsADiscPerParticleShrinkingAndFadingOverItsLife) {
  Start({R"("start_lifetime": 1, "start_speed": 0, "start_size": 0.4, "end_size_factor": 0.5,
            "start_color": [1, 0, 0, 1], "end_color": [0, 0, 1, 0], "sorting_order": 3, "looping": false,
            "emission": {"rate_over_time": 0, "bursts": [{"time": 0, "count": 1}]})"});
  auto drawn = [&] {
    // A new list for each call keeps items from an earlier draw out of the count. A failed EXPECT
    // does not leave the lambda, so an empty list returns a default item instead of being indexed.
    DrawList list;
    System().OnDraw(list);
    EXPECT_EQ(list.Items().size(), 1u);
    return list.Items().empty() ? DrawItem{} : list.Items()[0];
  };
  Frames(1);
  const DrawItem newborn = drawn();
  EXPECT_EQ(newborn.kind, DrawItem::Kind::kCircle);
  EXPECT_EQ(newborn.sorting_order, 3);
  // The size is a diameter: 0.4 gives a radius of 0.2. The exact values here also mean that a
  // particle is not aged on the frame it is born.
  EXPECT_FLOAT_EQ(newborn.radius, 0.2f);
  EXPECT_EQ(newborn.color, (Color{1, 0, 0, 1}));
  Seconds(0.5f);
  const DrawItem half = drawn();
  // Halfway through its life the size factor is midway between 1 and 0.5, that is 0.75, and 0.2 *
  // 0.75 = 0.15. The colour is likewise the mean of red and transparent blue.
  EXPECT_NEAR(half.radius, 0.15f, 1e-4f);
  EXPECT_NEAR(half.color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(half.color.b, 0.5f, 1e-4f);
  EXPECT_NEAR(half.color.a, 0.5f, 1e-4f);
  // Brings the age to 1.1 s, past the lifetime of one second.
  Seconds(0.6f);
  DrawList none;
  System().OnDraw(none);
  EXPECT_TRUE(none.Items().empty()) << "a dead particle is not drawn";
}

TEST_F(ParticleSystemTest, AOneOffEffectDestroysItsObjectWhenDone) {
  StartRuntime({{"S", R"({"objects": []})"}});
  WriteTemplate("fx/pickup",
                R"({"name": "pickup_fx", "components": [{"type": "ParticleSystem", "looping": false,
      "duration": 0.2, "start_lifetime": 0.5, "destroy_when_done": true,
      "emission": {"rate_over_time": 0, "bursts": [{"time": 0, "count": 5}]}}]})");
  WriteTemplate("fx/trail", R"({"name": "trail_fx", "components": [{"type": "ParticleSystem", "duration": 0.2,
      "start_lifetime": 0.5, "destroy_when_done": true, "emission": {"rate_over_time": 20}}]})");
  ASSERT_TRUE(rt().LoadSceneNow("S"));
  // The Ref turns false once its object is destroyed, which is how the test sees the clean-up
  // without touching a dead object.
  Ref<SceneObject> pickup(Instantiate(TemplateRef{"fx/pickup"}, Vec3{2, 3}));
  Ref<SceneObject> trail(Instantiate(TemplateRef{"fx/trail"}, Vec3{0, 0}));
  ASSERT_TRUE(pickup);
  // Emission ended at 0.2 s, but the burst lives until 0.5 s. Being done takes both, so the object
  // must still be there at 0.4 s and be gone at 0.6 s.
  Seconds(0.4f);
  ASSERT_TRUE(pickup) << "particles still alive";
  EXPECT_EQ(pickup->GetComponent<ParticleSystem>()->AliveCount(), 5);
  Seconds(0.2f);
  EXPECT_FALSE(pickup);
  // With a duration of 0.2 s this is many cycles, and the trail asks for destroy_when_done too;
  // looping alone keeps it.
  Seconds(2);
  EXPECT_TRUE(trail) << "a looping effect is never done";
}

}  // namespace
