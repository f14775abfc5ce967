// Reactive scenery with the real ball: the flower, the glow worm, the image that fades near the exit
// and the revealer, in small maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/LevelFixture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "src/elements/Flower_01.h"
#include "src/elements/GlowWorm.h"
#include "src/elements/Shower.h"

namespace {

using namespace elements_testing;
using engine::Vec2;

// The ball's parking place, x -15, lies outside everything these tests place, which starts at x 5.
// Moving the ball there ends a touch without removing it from the scene.
class Scenery : public LevelFixture {
 protected:
  /// One touch: the ball enters what is at `at` in this frame and is taken away before the next.
  void Touch(Vec2 at) {
    // The move away has no tick of its own, so the next Ticks call is the first to run without the
    // ball here. A test that touches the same spot twice runs one in between, or the two touches
    // would follow each other without a gap.
    PutBall(at);
    Ticks(1);
    PutBall({-15, 0.5f});
  }
  engine::SceneObject* Map() { return engine::Find("map"); }
  /// The effect named `name` made at `at` (effects are made at the root of the scene).
  engine::SceneObject* EffectAt(const std::string& name, Vec2 at) {
    // Roots already marked for destruction are passed over, and the position is compared with ==,
    // so callers give the exact coordinates used in the map. When nothing matches, the test is
    // marked failed but goes on with null, which is why callers assert before using the result.
    for (const auto& root : rt().SceneRoots())
      if (root->Name() == name && root->Position().xy() == at && !root->IsPendingDestroy()) return root.get();
    ADD_FAILURE() << "no " << name << " at " << at.x << ", " << at.y;
    return nullptr;
  }
};

TEST_F(Scenery, AFlowerClosesOnTouchAndReopensThreeSecondsAfterTheBallsLastTickInside) {
  StartLevel(Point("flower_01", 5, 0));
  engine::SceneObject* flower = MapObject("flower_01");
  ASSERT_NE(flower, nullptr);
  auto& f = *flower->GetComponent<sparkroll::Flower_01>();
  auto& anim = *flower->GetComponent<engine::Animator>();
  EXPECT_EQ(f.hideTime, 3.0f) << "set at the first frame, whatever the template says";
  EXPECT_EQ(anim.CurrentState(), sparkroll::Flower_01::ANIM_IDLE);

  PutBall({5, 0.5f});  // resting on the floor, inside the flower
  // 100 ticks are 2 s. A countdown that ran from the first contact would stand near 1 by now, so a
  // value above 2.9 shows that it is refilled while the ball is inside.
  Ticks(100);
  EXPECT_TRUE(f.hidden);
  EXPECT_TRUE(anim.GetBool("hidden"));
  EXPECT_EQ(anim.CurrentState(), sparkroll::Flower_01::ANIM_HIDE);
  EXPECT_GT(f.hideTimeLeft, 2.9f) << "held at full while the ball stays";
  auto& look = *flower->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(look.sprite.path, "sprites/elements/flower_closed") << "the closing swapped in the bud";

  PutBall({-15, 0.5f});  // the last tick inside was the one before
  int ticks = 0;
  // The cap of 400 ticks, 8 s, ends the loop for a flower that never reopens; the upper bound
  // below then fails instead of the test hanging.
  while (f.hidden && ticks < 400) {
    Ticks(1);
    ++ticks;
  }
  EXPECT_GE(ticks, 150) << "3 s of 0.02 s ticks";
  EXPECT_LE(ticks, 151);
  EXPECT_FALSE(anim.GetBool("hidden"));
  // The parameter has just turned false; the animator gets one more tick to follow it back to idle
  // and swap the sprite.
  Ticks(1);
  EXPECT_EQ(anim.CurrentState(), sparkroll::Flower_01::ANIM_IDLE) << "the data's transition back";
  EXPECT_EQ(look.sprite.path, "sprites/elements/flower_open");
}

TEST_F(Scenery, AnUntouchedGlowWormHangsWhereItWasPutAndATouchedOneDropsAway) {
  StartLevel(Point("glow_worm", 5, 3));
  engine::SceneObject* worm = MapObject("glow_worm");
  ASSERT_NE(worm, nullptr);
  Ticks(30);
  EXPECT_NEAR(worm->Position().y, 3, 1e-4f) << "its own 5-unit step is undone by its hanging animation";
  // The ball is put 0.6 below the worm's position, near enough to count as a touch.
  Touch({5, 2.4f});
  Ticks(1);
  EXPECT_TRUE(worm->GetComponent<sparkroll::GlowWorm>()->hide);
  // -7 is 10 below the starting 3, or two steps of 5: one tick ran inside Touch and one after it.
  EXPECT_NEAR(worm->Position().y, -7, 1e-4f);
}

TEST_F(Scenery, TheExitImageFadesWithTheBallsDistanceAndNeverBrightensAgain) {
  StartLevel("", R"({"name": "win_zone", "position": [10, 5]},
    {"name": "hint", "components": [
       {"type": "Canvas"}, {"type": "RectTransform"},
       {"type": "Image", "color": [0.2, 0.4, 0.6, 1]}, {"type": "HideWhenPlayerNear", "distance": 4}]})");
  auto& image = *engine::Find("hint")->GetComponent<engine::Image>();
  // The ball shares the zone's y, so the distance is the difference in x, and alpha is distance /
  // 4, capped at 1 and at its previous value. At x 12 that is 2 / 4 = 0.5; at 16 it would be 1.5
  // but stays 0.5; at 11 it is 0.25. The order matters, because the step back to 16 tests that the
  // image does not brighten.
  const struct { float ball_x, alpha; } steps[] = {{20, 1}, {12, 0.5f}, {16, 0.5f}, {11, 0.25f}, {10, 0}};
  for (const auto& s : steps) {
    PutBall({s.ball_x, 5});
    Ticks(1);
    EXPECT_FLOAT_EQ(image.color.a, s.alpha) << "ball at x " << s.ball_x;
  }
  EXPECT_EQ(image.color.r, 0.2f) << "only the alpha changes";
}

TEST_F(Scenery, ARevealerShowsItsObjectsOneByOneAndGoesWhenTheLastIsShown) {
  std::string map = Box("wall", 30, 0, 31, 3, {}, "gate");
  // LastId refers to the object built last, so it has to be read before the next Box or Point
  // call.
  const int gate = LastId();
  std::string show;
  for (int i = 0; i < 3; ++i) {
    map += ", " +
           Point("revealer_stone", 10 + 2.0f * static_cast<float>(i), 3, {}, "stone_" + std::to_string(i));
    // The ids are joined with spaces, as "#a #b #c"; their order is the order of the reveal.
    show += (i ? " #" : "#") + std::to_string(LastId());
  }
  map += ", " + Point("shower", 5, 0.6f,
                      {{"showList", "string", show}, {"hideList", "string", "#" + std::to_string(gate)}});
  StartLevel(map);
  std::vector<engine::SceneObject*> stones;
  for (int i = 0; i < 3; ++i) stones.push_back(MapObject("stone_" + std::to_string(i)));
  for (auto* stone : stones) ASSERT_FALSE(stone->ActiveSelf()) << "hidden from the start";

  Touch({5, 0.6f});
  // Read after the touch's own tick, so the times below count from the end of the tick in which
  // the revealer went off.
  const double touched = engine::Time::Elapsed();
  EXPECT_EQ(Map()->FindChild("gate"), nullptr) << "the hide list went at once";
  engine::SceneObject* burst = EffectAt("shower_burst", {5, 0.6f});
  ASSERT_NE(burst, nullptr);
  // The factor 5 is the three objects plus 2; the test of an empty revealer below expects the same
  // product with a factor of 2.
  EXPECT_FLOAT_EQ(burst->GetComponent<engine::ParticleSystem>()->duration, 0.35f * 1.5f * 5);
  EXPECT_NE(EffectAt("reveal", {10, 3}), nullptr) << "the first object's effect plays at once";

  // -1 stands for "not seen yet". The first tick that finds a stone active fixes its time, and a
  // stone that never appears keeps -1 and fails the lower bound.
  std::vector<double> shown(3, -1);
  double gone = -1;
  for (int tick = 0; tick < 120 && gone < 0; ++tick) {
    Ticks(1);
    const double t = engine::Time::Elapsed() - touched;
    for (int i = 0; i < 3; ++i)
      if (shown[i] < 0 && stones[i]->ActiveSelf()) shown[i] = t;
    if (!Map()->FindChild("shower")) gone = t;
  }
  // The first stone is due after 0.35 s and the others follow at steps of 1.5 * 0.35 = 0.525 s:
  // 0.35, 0.875, 1.4.
  const double due[] = {0.35, 0.875, 1.4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(shown[i], due[i] - 1e-4) << "stone " << i;
    EXPECT_LT(shown[i], due[i] + 0.02) << "stone " << i << ": within the tick of its time";
  }
  // Three steps of 0.525 s make 1.575, so the revealer outlasts the third stone's appearance by
  // 0.175 s.
  EXPECT_GE(gone, 1.575 - 1e-4);
  EXPECT_LT(gone, 1.575 + 0.02);
}

TEST_F(Scenery, ARevealerGoesOffOnItsTargetTouchAndOneWithNothingToShowGoesAtOnce) {
  std::string map = Box("wall", 30, 0, 31, 3, {}, "gate_a") + ", ";
  const int gate_a = LastId();
  map += Box("wall", 33, 0, 34, 3, {}, "gate_b") + ", ";
  const int gate_b = LastId();
  map += Point("revealer_stone", 10, 3, {}, "stone") + ", ";
  const int stone = LastId();
  map += Point("shower", 5, 0.6f,
               {{"collidesTarget", "int", 3},
                {"showList", "string", "#" + std::to_string(stone)},
                {"hideList", "string", "#" + std::to_string(gate_a)}},
               "third_touch") +
         ", ";
  map += Point("shower", 20, 0.6f, {{"hideList", "string", "#" + std::to_string(gate_b)}}, "empty");
  StartLevel(map);
  for (int touch = 1; touch <= 2; ++touch) {
    Touch({5, 0.6f});
    // This tick runs with the ball gone, which separates one touch from the next.
    Ticks(1);
    EXPECT_NE(Map()->FindChild("gate_a"), nullptr) << "touch " << touch;
  }
  // The revealer is still in the map and has counted both touches, one short of its target of 3.
  EXPECT_EQ(MapObject("third_touch")->GetComponent<sparkroll::Shower>()->collides, 2);
  Touch({5, 0.6f});
  Ticks(1);
  EXPECT_EQ(Map()->FindChild("gate_a"), nullptr) << "the third touch set it off";

  Touch({20, 0.6f});
  engine::SceneObject* burst = EffectAt("shower_burst", {20, 0.6f});
  ASSERT_NE(burst, nullptr);
  // With no objects to show the factor is 0 + 2, giving 1.05 s.
  EXPECT_FLOAT_EQ(burst->GetComponent<engine::ParticleSystem>()->duration, 2 * 1.5f * 0.35f);
  Ticks(1);
  EXPECT_EQ(Map()->FindChild("gate_b"), nullptr);
  EXPECT_EQ(Map()->FindChild("empty"), nullptr) << "nothing to show: gone at once";
}

}  // namespace
