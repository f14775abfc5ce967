// World poses through a hierarchy. An object keeps its world pose until its own transform, an
// ancestor's or its parent changes, so each step reads the poses first and then changes one thing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineFixture {};

TEST_F(TransformTest, WorldPosesFollowEveryChangeOfTheObjectItsAncestorsAndItsParent) {
  // g at (10, 0) turned 90° and doubled; p one unit along g's x; c one unit along p's y.
  StartRuntime({{"T", R"({"objects": [
    {"name": "g", "position": [10, 0], "rotation": 90, "scale": 2, "children": [
      {"name": "p", "position": [1, 0], "children": [{"name": "c", "position": [0, 1]}]},
      {"name": "sibling"}]}]})"}});
  ASSERT_TRUE(rt().LoadSceneNow("T"));
  SceneObject& g = *Find("g");
  SceneObject& p = *Find("g/p");
  SceneObject& c = *Find("g/p/c");
  // One change and where c must then be. The steps build on each other: each starts from the state
  // the one before left, so they cannot be reordered or dropped without working out the later
  // poses again.
  struct Step {
    const char* what;
    std::function<void()> change;
    Vec2 c_at;
    float c_rotation;
  };
  // As loaded, p sits at (10, 0) plus its offset (1, 0) doubled and turned to (0, 2), so at (10,
  // 2). The offset (0, 1) of c becomes (-2, 0) the same way, which gives (8, 2).
  const Step steps[] = {
      {"as loaded", [] {}, {8, 2}, 90},
      {"the grandparent moves",
       [&] {
         g.SetLocalPosition({0, 0, 0});
       },
       {-2, 2},
       90},
      {"the grandparent turns back", [&] { g.SetLocalRotation(0); }, {2, 2}, 0},
      {"the grandparent's scale",
       [&] {
         g.SetLocalScale({1, 1, 1});
       },
       {1, 1},
       0},
      {"the parent turns", [&] { p.SetLocalRotation(180); }, {1, -1}, 180},
      {"the object itself, in world terms",
       [&] {
         c.SetPosition({3, 4, 0});
       },
       {3, 4},
       180},
      {"a new parent, keeping the world pose", [&] { c.SetParent(&g); }, {3, 4}, 180},
      {"the old parent no longer carries it",
       [&] {
         p.SetLocalPosition({-5, -5, 0});
       },
       {3, 4},
       180},
      {"the new one does",
       [&] {
         g.SetLocalPosition({1, 0, 0});
       },
       {4, 4},
       180},
      {"no parent, keeping the world pose", [&] { c.SetParent(nullptr); }, {4, 4}, 180},
      {"nor does that one",
       [&] {
         g.SetLocalPosition({9, 9, 0});
       },
       {4, 4},
       180},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    (void)c.WorldPose();
    step.change();
    EXPECT_NEAR(c.Position().x, step.c_at.x, 1e-4f);
    EXPECT_NEAR(c.Position().y, step.c_at.y, 1e-4f);
    EXPECT_NEAR(c.Rotation(), step.c_rotation, 1e-4f);
  }
}

TEST_F(TransformTest, ThePoseVersionMovesWithAnAncestorButNotWithASibling) {
  StartRuntime({{"T", R"({"objects": [{"name": "g", "children": [{"name": "p", "children": [{"name": "c"}]},
                                                                  {"name": "s"}]}]})"}});
  ASSERT_TRUE(rt().LoadSceneNow("T"));
  SceneObject& c = *Find("g/p/c");
  (void)c.WorldPose();
  // Taken after the pose has been read, so that c is up to date and a later difference can only
  // come from the change under test.
  uint32_t seen = c.PoseVersion();
  Find("g/s")->SetLocalPosition({1, 1, 0});
  EXPECT_EQ(c.PoseVersion(), seen) << "a sibling moved";
  Find("g")->SetLocalRotation(10);
  EXPECT_NE(c.PoseVersion(), seen) << "the grandparent turned";
  (void)c.WorldPose();
  // Taken afresh, because the turn above has already moved the version and the old number would
  // differ in any case.
  seen = c.PoseVersion();
  Find("g/p")->SetLocalScale({2, 2, 1});
  EXPECT_NE(c.PoseVersion(), seen) << "the parent grew";
}

}  // namespace
