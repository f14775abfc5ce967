// Sparks, checkpoints, kill zones and the two jump pickups, touched by the real ball in small maps.
#include <gtest/gtest.h>

#include "elements/LevelFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/elements/CheckPoint.h"
#include "src/game/GameManager.h"
#include "src/player/PlayerMovement.h"

namespace {

using namespace elements_testing;
using engine::Vec2;
using sparkroll::GameManager;

// Counts the plays of exactly this clip since the log was last cleared; each matching entry adds
// 1. The log carries on across a scene reload, so counts taken after a continue include the plays
// before it.
int Played(const std::string& clip) {
  int n = 0;
  for (const auto& s : engine::AudioLog::Played()) n += s.clip == clip;
  return n;
}

class Pickups : public LevelFixture {
 protected:
  /// Puts the ball on the floor at `x`, lets it touch what is there, then takes it away again.
  void Visit(float x) {
    // Three ticks give the trigger time to act. Moving back to the spawn's x then ends the
    // contact, so the next Visit to the same place is a fresh entry and not a continued touch.
    PutBall({x, 0.5f});
    Ticks(3);
    PutBall({-15, 0.5f});
    Ticks(3);
  }
};

TEST_F(Pickups, ASparkAddsItsValueLeavesItsEffectWhereItWasAndGoes) {
  StartLevel(Point("spark", 3, 0.6f, {{"sparks", "int", 5}}) + ", " + Point("spark", 8, 0.6f));
  // This total counts the sparks, not their worth: two objects here, although together they add 5
  // + 1 = 6 to sparksLevel.
  ASSERT_EQ(GameManager::instance->totalSparksOnLevel, 2) << "both carry the tag the sparks bar counts";
  PutBall({3, 0.6f});
  Ticks(1);
  EXPECT_EQ(GameManager::instance->sparksLevel, 5);
  EXPECT_EQ(engine::Find("map/spark"), nullptr) << "the spark is gone";
  engine::SceneObject* effect = engine::Find("spark_pickup");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->Position().xy(), (Vec2{3, 0.6f}));
  Visit(8);
  EXPECT_EQ(GameManager::instance->sparksLevel, 6) << "an unset value is worth 1";
}

TEST_F(Pickups, ACheckpointFiresOncePerSceneLoad) {
  StartLevel(Point("checkpoint", 5, 0));
  engine::SceneObject* checkpoint = MapObject("checkpoint");
  ASSERT_NE(checkpoint, nullptr);
  EXPECT_FALSE(checkpoint->FindChild("ps")->ActiveSelf()) << "unreached, its effect is hidden";
  // Cleared here and not again in this test, so the counts below run on: 1 after the first load, 2
  // after the continue.
  engine::AudioLog::Clear();
  EXPECT_EQ(checkpoint->FindChild("glow")->LocalScale().x, 0) << "no glow before it is lit";
  auto& ball = *BallObject().GetComponent<sparkroll::PlayerMovement>();
  PutBall({5, 3.4f});  // the top of a normal jump (2.8 units) over the post still reaches it
  Ticks(1);
  EXPECT_TRUE(checkpoint->GetComponent<sparkroll::CheckPoint>()->activated);
  Visit(5);
  Ticks(60);
  EXPECT_GT(checkpoint->FindChild("glow")->LocalScale().x, 4) << "the glow grew, to be seen from afar";
  // Read after the glow has had its 60 ticks, when the boost is already running down. A restart by
  // the next visit would lift the value again, so finding it lower proves that the visit did
  // nothing.
  const float boost_left = ball.ps_move_emition_extra_multiply_left;
  EXPECT_GT(boost_left, 0) << "the trail boost started";
  Visit(5);
  EXPECT_LT(ball.ps_move_emition_extra_multiply_left, boost_left) << "and was not started again";
  EXPECT_EQ(Played("sounds/checkpoint"), 1);
  // The stored point is the checkpoint's own position, not the ball's, which touched it at a
  // height of 3.4.
  EXPECT_EQ(GameManager::instance->checkPoint, (engine::Vec3{5, 0, 0}));
  EXPECT_EQ(checkpoint->FindChild("light")->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_TRUE(checkpoint->FindChild("ps")->ActiveSelf());

  GameManager::instance->LoadLevelCheckPointUsingSparks();  // a continue reloads the scene
  Ticks(2);
  // The reload builds the map's objects anew, so the pointer from before it must not be used any
  // more and the checkpoint is looked up again.
  checkpoint = MapObject("checkpoint");
  ASSERT_NE(checkpoint, nullptr);
  EXPECT_TRUE(checkpoint->GetComponent<sparkroll::CheckPoint>()->activated)
      << "a new scene load: the ball respawned above the post, inside its trigger, lights it again";
  EXPECT_EQ(Played("sounds/checkpoint"), 2);
  Visit(5);
  EXPECT_EQ(Played("sounds/checkpoint"), 2) << "and once only";
}

TEST_F(Pickups, AKillZoneIgnoresAnythingButTheBall) {
  // The zone spans x from 2 to 8. The rock falls at 7 and the ball later at 3, so both land in the
  // zone without touching each other.
  StartLevel(Box("dead_zone", 2, 0, 8, 0.5f),
             R"({"name": "rock", "position": [7, 3], "components": [
                  {"type": "Rigidbody2D", "gravity_scale": 2}, {"type": "BoxCollider2D", "size": [0.6, 0.6]}]})");
  Ticks(60);
  // Guards the two checks below: if the rock had not come down into the zone, a game still running
  // would prove nothing.
  ASSERT_LT(engine::Find("rock")->Position().y, 1.0f) << "the rock came to rest on the spikes";
  EXPECT_EQ(engine::Time::Scale(), 1.0f) << "no death for a rock";
  EXPECT_TRUE(BallObject().ActiveSelf());
  PutBall({3, 2}, {0, -4});
  Ticks(30);
  EXPECT_EQ(engine::Time::Scale(), 0.0f) << "the ball died: the finish menu stopped time";
  EXPECT_EQ(analytics.Named("level_fail").size(), 1u);
}

TEST_F(Pickups, ACapacityPickupStaysTakenAfterAContinueWhileAnExtraJumpComesBack) {
  // The objects stand 3 units apart, so each Visit touches one of them and the ball is back at the
  // spawn in between.
  StartLevel(Point("add_jumps_holder", 3, 0.6f) + ", " + Point("add_jump", 6, 0.6f) + ", " +
             Point("checkpoint", 9, 0));
  auto& ball = *BallObject().GetComponent<sparkroll::PlayerMovement>();
  engine::AudioLog::Clear();
  Visit(3);
  EXPECT_EQ(ball.jumps_max, 2);
  EXPECT_FALSE(MapObject("add_jumps_holder")->ActiveSelf()) << "deactivated, not destroyed";
  EXPECT_NE(engine::Find("jumps_holder_pickup"), nullptr) << "its effect plays";
  ASSERT_EQ(GameManager::instance->gosToRemove.size(), 1u);
  // The taken pickup is remembered by its position, which still identifies it after a reload has
  // replaced the object itself.
  EXPECT_EQ(GameManager::instance->gosToRemove[0], (engine::Vec3{3, 0.6f, 0}));
  const int jumps = ball.jumps_left;
  // The ball has to be full here for the next check to mean anything: with 2 of 2 jumps left, an
  // extra jump that ignored the capacity would make it 3.
  ASSERT_EQ(jumps, ball.jumps_max) << "all jumps are available";
  Visit(6);
  EXPECT_EQ(ball.jumps_left, jumps) << "no more than the capacity";
  EXPECT_EQ(engine::Find("map/add_jump"), nullptr) << "taken all the same";
  EXPECT_EQ(Played("sounds/bonus"), 2) << "both pickups sound";
  Visit(9);

  GameManager::instance->LoadLevelCheckPointUsingSparks();
  Ticks(2);
  // MapObject also finds inactive objects, which is what lets the test tell a hidden holder from
  // one that is gone.
  EXPECT_FALSE(MapObject("add_jumps_holder")->ActiveSelf()) << "hidden again after the continue";
  EXPECT_TRUE(MapObject("add_jump")->ActiveSelf()) << "the extra jump is back";
}

}  // namespace
