// The renderer visits only what its index says may be in view; whatever changes at run time (moved,
// activated, added, enabled, reparented, destroyed) must come out of Collect exactly as a walk of the
// whole tree, culling each component by its own bounds, would collect it: the same items in the same
// order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"

using namespace engine;
using render_test::Box;
using render_test::RenderTest;

namespace {

// Turns its object in place each physics step, those steps left owed while nothing can reach it.
class Turner : public Component, public LazyStepper {
 public:
  // The physics world gets this stepper together with the object to step, and from then on the
  // world decides when ApplyStep runs.
  void OnFirstFrame() override { World::Current().Require<PhysicsWorld>().StartStepping(*this, Owner()); }
  // Pairs with StartStepping: the world was handed this component, so it has to be told before the
  // component goes.
  void OnDestroy() override { World::Current().Require<PhysicsWorld>().ForgetStepper(*this); }
  // Adds to the current angle, so an owed step has to be applied exactly once: five owed steps
  // make 25 degrees, and one dropped or repeated leaves the bar at another angle.
  void ApplyStep(SceneObject& object) override { object.SetLocalRotation(object.LocalRotation() + 5); }
};

// The comparisons are strict, so a box that just touches the edge of `seen` still counts as in
// view.
bool OutsideOf(const Rect& box, const Rect& seen) {
  return box.x > seen.x + seen.w || box.x + box.w < seen.x || box.y > seen.y + seen.h ||
         box.y + box.h < seen.y;
}

// Every object depth-first, each component skipped only when its own bounds lie outside `seen`.
void WalkAll(const SceneObject& object, const Rect& seen, DrawList& out) {
  // Returning here drops the whole subtree, so children of an inactive or dying object are not
  // visited.
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return;
  for (const auto& c : object.Components()) {
    Rect box;
    // When DrawBounds returns false the component has no bounds to cull by: `box` is not read and
    // the component is drawn.
    if (!c->IsActiveAndEnabled() || (c->DrawBounds(out, box) && OutsideOf(box, seen))) continue;
    c->OnDraw(out);
  }
  // Children come after their parent's components and in their own order, which is the submission
  // order the index has to reproduce for items with equal sort keys.
  for (const auto& child : object.Children()) WalkAll(*child, seen, out);
}

bool SameItem(const DrawItem& a, const DrawItem& b) {
  return a.kind == b.kind && a.space == b.space && a.sorting_layer == b.sorting_layer &&
         a.sorting_order == b.sorting_order && a.color == b.color && a.points == b.points &&
         a.pose.position == b.pose.position && a.size == b.size;
}

// Colour identifies an object here, as the boxes asked about are given different fills.
bool Shows(const std::vector<DrawItem>& items, Color color) {
  for (const DrawItem& item : items)
    if (item.color == color) return true;
  return false;
}

// The steps run on one scene and build on one another, so their order matters: the camera has to
// be back at the origin before the far box is moved to (1, 0). After each step the list from
// Collect is compared with one from WalkAll.
TEST_F(RenderTest, TheIndexedCollectEqualsAWalkOfTheWholeTreeWhateverChanges) {
  // The view is x -4..4, y -2..2 around the camera.
  auto& r = Start(R"({"objects": [
    {"name": "cam", "components": [{"type": "Camera", "orthographic_size": 2}]},
    )" + Box("near", {0, 0}, {1, 1}, "#ff0000") +
                  "," + Box("far", {30, 0}, {1, 1}, "#00ff00") + R"(,
    {"name": "group", "position": [50, 0], "children": [)" +
                  Box("kid", {0, 0}, {1, 1}, "#0000ff") + R"(]},
    {"name": "hidden", "active": false, "position": [1, 1], "components": [{"type": "ShapeRenderer", "fill_color": "#ffff00"}]},
    {"name": "ui", "components": [{"type": "ScreenBox", "color": "#ff00ff"}], "children": [)" +
                  Box("ui_kid", {60, 0}, {1, 1}, "#800000") + "]}," +
                  R"({"name": "away", "position": [100, 0], "children": [)" +
                  Box("spare", {1, -1}, {1, 1}, "#00ffff") + "]}]}");
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1}, cyan{0, 1, 1, 1},
      white{1, 1, 1, 1}, magenta{1, 0, 1, 1};
  auto shape = [](const char* name) { return Find(name)->GetComponent<ShapeRenderer>(); };
  SceneObject* hidden = nullptr;  // Find sees only active objects
  for (const auto& root : rt().SceneRoots())
    if (root->Name() == "hidden") hidden = root.get();
  ASSERT_TRUE(hidden);
  rt().GetRegistry().Add<Turner>("Turner");
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  SceneObject* turner = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    Color color;
    bool shown;
  };
  // The reparented box shows that its local position is kept: spare starts at (100, 0) + (1, -1),
  // and under the group, by then at (0, 1), it lands on (1, 0), in view.
  const std::vector<Step> steps = {
      {"as loaded", [] {}, red, true},
      {"the far box stays out", [] {}, green, false},
      {"the camera moves to the far box",
       [] {
         Find("cam")->SetPosition({30, 0, 0});
       },
       green, true},
      {"the camera moves back",
       [] {
         Find("cam")->SetPosition({0, 0, 0});
       },
       green, false},
      {"the far box moves into view",
       [] {
         Find("far")->SetPosition({1, 0, 0});
       },
       green, true},
      {"a parent brings its child",
       [] {
         Find("group")->SetPosition({0, 1, 0});
       },
       blue, true},
      {"an object is activated", [=] { hidden->SetActive(true); }, yellow, true},
      {"a component is disabled", [&] { shape("near")->SetEnabled(false); }, red, false},
      {"a component is enabled", [&] { shape("near")->SetEnabled(true); }, red, true},
      {"an object is reparented", [] { Find("away/spare")->SetParent(Find("group"), false); }, cyan, true},
      {"an object is added",
       [&] {
         auto& added = CreateObject("added");
         added.SetPosition({-1, -1, 0});
         added.AddComponent<ShapeRenderer>().fill_color = white;
       },
       white, true},
      {"a screen item is always drawn", [] {}, magenta, true},
      {"an object is destroyed",
       [&] {
         Destroy(Find("far"));
         // Runs a frame after Destroy, so the comparison is made once the object has been through
         // a frame's end; WalkAll also skips objects still pending.
         Frames(1);
       },
       green, false},
      {"a turning bar far away",
       [&] {
         turner = &CreateObject("turner");
         turner->SetPosition({30, -1, 0});
         auto& bar = turner->AddComponent<ShapeRenderer>();
         bar.size = {3, 0.2f};
         bar.fill_color = grey;
         turner->AddComponent<Turner>();
         // The frames let the component reach its first frame and register with the physics world,
         // while the bar at x 30 is far outside x -4..4.
         Frames(5);
       },
       grey, false},
      {"the camera reaches it",
       [&] {
         Find("cam")->SetPosition({30, 0, 0});
         Frames(3);
       },
       grey, true},
      {"the camera leaves it",
       [&] {
         Find("cam")->SetPosition({0, 0, 0});
         Frames(5);
         // Guards the next step, which would prove nothing about owed steps if the bar had been
         // kept up to date.
         ASSERT_TRUE(turner->HasPendingPose()) << "its steps are owed";
       },
       grey, false},
      {"it is moved into view while its steps are owed",
       [&] {
         // No frame runs after this move, so Collect itself meets an object with steps still owed.
         turner->SetPosition({1, 1, 0});
       },
       grey, true},
  };
  for (const Step& step : steps) {
    step.change();
    // Collect runs before the walk and its items are copied, so the walk compares against a fixed
    // list.
    const std::vector<DrawItem> collected = r.Collect().Items();
    const View& view = r.CurrentView();
    // The view is widened by two pixels on each side: on 200×100 pixels at 25 a unit the half
    // extent is (102, 52) / 25 = (4.08, 2.08). The walk has to use the same margin as the
    // renderer, or items near the edge would differ.
    const Vec2 half = (view.screen / 2 + Vec2{2, 2}) / view.pixels_per_unit;
    const Rect seen{view.centre.x - half.x, view.centre.y - half.y, 2 * half.x, 2 * half.y};
    DrawList all;
    for (const auto& root : rt().SceneRoots()) WalkAll(*root, seen, all);
    // Stops the test on unequal counts, as the loop below indexes both lists with one counter.
    ASSERT_EQ(collected.size(), all.Items().size()) << step.what;
    for (size_t i = 0; i < collected.size(); ++i)
      EXPECT_TRUE(SameItem(collected[i], all.Items()[i])) << step.what << ", item " << i;
    // Equal lists could both be wrong in the same way, so the outcome is also checked against what
    // the step expects.
    EXPECT_EQ(Shows(collected, step.color), step.shown) << step.what;
  }
}

}  // namespace
