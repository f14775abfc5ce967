// Layout arithmetic: anchors and offsets, canvas scaling, nested rectangles, the grid, scroll clamping,
// and the sorting keys and clips the UI puts on the draw list.
#include <gtest/gtest.h>

#include <tuple>

#include "UiFixture.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
using ui_test::Box;
using ui_test::CanvasComponent;

namespace {

// The tolerance of 0.01 absorbs float rounding and expected values written to three decimals, such
// as 586.667.
void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.w, expected.w, 0.01f);
  EXPECT_NEAR(actual.h, expected.h, 0.01f);
}

// Each edge is the parent's origin plus anchor times parent size plus offset, worked out for the
// min and max corners separately. For the centred case the left edge is 100 + 0.5 * 800 - 50 = 450
// and the right edge is 550, which gives the width of 100. With anchors apart the size follows the
// parent: 800 - 10 - 30 = 760.
TEST(UiRectTest, AnchorsAndOffsetsPlaceTheRectInItsParent) {
  struct Case {
    Rect parent;
    Vec2 anchor_min, anchor_max, offset_min, offset_max;
    Rect expected;
  };
  const Case cases[] = {
      {{100, 50, 800, 600},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {-50, -25},
       {50, 25},
       {450, 325, 100, 50}},                                                              // centred
      {{100, 50, 800, 600}, {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {110, 70, 760, 540}},   // stretched, inset
      {{100, 50, 800, 600}, {1, 1}, {1, 1}, {-200, -100}, {0, 0}, {700, 550, 200, 100}},  // bottom-right
      {{100, 50, 800, 600}, {0.16f, 0}, {0.26f, 1}, {0, 0}, {0, 0}, {228, 50, 80, 600}},  // a sparks-bar icon
      {{0, 0, 1920, 1080}, {0, 0}, {1, 0}, {0, 0}, {0, 120}, {0, 0, 1920, 120}},          // top strip
  };
  for (const Case& c : cases) {
    RectTransform rt;
    rt.anchor_min = c.anchor_min, rt.anchor_max = c.anchor_max, rt.offset_min = c.offset_min,
    rt.offset_max = c.offset_max;
    ExpectRect(rt.RectIn(c.parent), c.expected);
  }
}

class UiScreenTest : public ui_test::UiFixture {};

// The width and height ratios to 1920 x 1080 are blended by `match`: 0 takes the width's, 1 the
// height's, and 0.5 their geometric mean. At 2400 x 1080 the ratios are 1.25 and 1, so the middle
// value is sqrt(1.25) = 1.118034.
TEST_F(UiScreenTest, CanvasScalesItsReferenceResolutionToTheScreen) {
  struct Case {
    int width, height;
    float match, scale;
  };
  const Case cases[] = {
      {1280, 720, 0.5f, 2.0f / 3}, {1920, 1080, 0.5f, 1}, {2400, 1080, 0.5f, 1.118034f},
      {2400, 1080, 0, 1.25f},      {2400, 1080, 1, 1},
  };
  for (const Case& c : cases) {
    Screen::Set(c.width, c.height);
    Canvas canvas;
    canvas.match = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
    // The reference rect is the screen divided by the scale, so it keeps the nominal 1920 x 1080
    // only when the screen has that same aspect ratio.
    const Rect ref = canvas.ReferenceRect();
    EXPECT_NEAR(ref.w * c.scale, static_cast<float>(c.width), 0.05f);
    EXPECT_NEAR(ref.h * c.scale, static_cast<float>(c.height), 0.05f);
  }
}

// The "group" object between panel and corner has no RectTransform, so the corner must resolve
// against the panel above it. The panel spans 100 to 1820 by 100 to 980, which puts the corner's
// top-left at (1820 - 200, 980 - 100). No frame runs between a screen change and the reads after
// it, so a rectangle kept from the old size would fail here.
TEST_F(UiScreenTest, NestedRectsFollowTheScreenSizeWithoutGoingStale) {
  Start(R"({"objects": [{"name": "UI", "components": [)" + CanvasComponent() + R"(], "children": [
    {"name": "panel", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
        "offset_min": [100, 100], "offset_max": [-100, -100]}], "children": [
      {"name": "group", "children": [
        {"name": "corner", "components": [{"type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1],
            "offset_min": [-200, -100], "offset_max": [0, 0]}]}]}]}]}]})");
  ExpectRect(Get<RectTransform>("corner").ScreenRect(), {1620, 880, 200, 100});
  Screen::Set(1280, 720);  // scale 2/3: the same reference layout, smaller
  ExpectRect(Get<RectTransform>("corner").CanvasRect(), {1620, 880, 200, 100});
  ExpectRect(Get<RectTransform>("corner").ScreenRect(), {1080, 586.667f, 133.333f, 66.667f});
  Screen::Set(2400, 1080);  // wider: the reference rect widens to 2146.6 x 966, the corner follows it
  const float s = 1.118034f;
  // 300 is the panel's right inset of 100 plus the corner's width of 200, and 200 is the bottom
  // inset of 100 plus the height of 100, all in reference units before scaling.
  ExpectRect(Get<RectTransform>("corner").ScreenRect(),
             {(2400 / s - 300) * s, (1080 / s - 200) * s, 200 * s, 100 * s});
}

// A cell's origin is the padding plus its column or row times cell size plus spacing: x = 5 + col
// * 110, y = 5 + row * 55. The children bring no size of their own; the grid gives them 100 x 50.
TEST_F(UiScreenTest, GridPlacesActiveChildrenInRowsAndFitsItsHeight) {
  std::string children;
  for (int i = 0; i < 7; ++i)
    children += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) + "\"" +
                (i == 2 ? R"(, "active": false)" : "") + R"(, "components": [{"type": "RectTransform"}]})";
  Start(R"({"objects": [{"name": "UI", "components": [)" + CanvasComponent() + R"(], "children": [
    {"name": "grid", "components": [)" +
        Box(0, 0, 400, 0, 0) + R"(, {"type": "GridLayoutGroup", "cell_size": [100, 50],
        "spacing": [10, 5], "padding": [5, 5]}], "children": [)" +
        children + "]}]}]}");
  // 400 wide: (400 - 5 + 10) / 110 = 3 columns; c2 is inactive and takes no cell.
  const std::pair<const char*, Vec2> placed[] = {{"c0", {5, 5}},  {"c1", {115, 5}},  {"c3", {225, 5}},
                                                 {"c4", {5, 60}}, {"c5", {115, 60}}, {"c6", {225, 60}}};
  for (const auto& [name, at] : placed)
    ExpectRect(Get<RectTransform>(name).CanvasRect(), {at.x, at.y, 100, 50});
  // Two rows make 5 + 2 * 50 + 5 = 110: the padding counts once, at the top, and spacing only
  // between rows.
  ExpectRect(Get<RectTransform>("grid").CanvasRect(), {0, 0, 400, 110});  // grew downward from its top pivot

  // Where the fourth placed child (c4) lands tells the column count.
  struct Case {
    float width;
    int constraint;
    Vec2 c4;
  };
  // Width 325 is the smallest that holds three columns, since (325 - 5 + 10) / 110 is exactly 3,
  // and 324 drops to two. At 50 the division gives none, yet one column remains, so c4 sits in the
  // fourth row at 5 + 3 * 55 = 170. A nonzero constraint overrides the three columns that 400
  // would fit.
  const Case cases[] = {{325, 0, {5, 60}}, {324, 0, {115, 60}}, {50, 0, {5, 170}}, {400, 2, {115, 60}}};
  auto& grid = Get<GridLayoutGroup>("grid");
  auto& rect = Get<RectTransform>("grid");
  for (const Case& c : cases) {
    rect.offset_max.x = c.width;
    grid.constraint_count = c.constraint;
    // Laid out by hand because no frame runs inside the loop to pick up the new width and
    // constraint.
    grid.Layout();
    const Rect r = Get<RectTransform>("c4").CanvasRect();
    EXPECT_NEAR(r.x, c.c4.x, 0.01f) << "width " << c.width << " constraint " << c.constraint;
    EXPECT_NEAR(r.y, c.c4.y, 0.01f) << "width " << c.width << " constraint " << c.constraint;
  }
  // Relies on the last case above, which leaves the six active children in two columns.
  EXPECT_NEAR(rect.CanvasRect().h, 5 + 3 * 50 + 2 * 5, 0.01f);  // 2 columns: 3 rows
}

// The content is 500 tall in a 300 viewport, so its top can move from 0 to -200, and the
// normalised position is the distance scrolled over 200: 150 / 200 = 0.75. The steps build on each
// other, so their order matters.
TEST_F(UiScreenTest, ScrollingIsClampedToTheContent) {
  Start(R"({"objects": [{"name": "UI", "components": [)" + CanvasComponent() + R"(], "children": [
    {"name": "list", "components": [)" +
        Box(0, 100, 400, 300) + R"(, {"type": "ScrollRect", "content": "UI/list/content"}],
     "children": [{"name": "content", "components": [)" +
        Box(0, 0, 400, 500, 0) + "]}]}]}]}");
  auto& scroll = Get<ScrollRect>("list");
  auto& content = Get<RectTransform>("content");
  struct Step {
    const char* what;
    float by, to;  // ScrollBy(0, by), or SetNormalizedPosition(to) when by is 0
    float top, t;  // content top relative to the viewport, and the normalised position after it
  };
  const Step steps[] = {{"past the start", 100, 0, 0, 0},    {"down a bit", -150, 0, -150, 0.75f},
                        {"past the end", -1000, 0, -200, 1}, {"to a quarter", 0, 0.25f, -50, 0.25f},
                        {"beyond 1", 0, 2, -200, 1},         {"sideways only", 0, 1, -200, 1}};
  for (const Step& s : steps) {
    if (s.by != 0)
      scroll.ScrollBy({30, s.by});  // x is ignored: the view scrolls vertically only
    else
      scroll.SetNormalizedPosition(s.to);
    // The viewport's top is at 100 on the canvas, and subtracting it leaves the content's offset
    // within the view.
    EXPECT_NEAR(content.CanvasRect().y - 100, s.top, 0.01f) << s.what;
    EXPECT_NEAR(content.CanvasRect().x, 0, 0.01f) << s.what;
    EXPECT_NEAR(scroll.NormalizedPosition(), s.t, 1e-4f) << s.what;
  }
  // Content of 200 in a view of 300 leaves no scroll range, and the normalised position must then
  // read exactly 0 instead of dividing by that range.
  content.SetHeight(200);  // the list shrank while scrolled to its end: it comes back to the top
  Frames(1);
  EXPECT_NEAR(content.CanvasRect().y, 100, 0.01f);
  EXPECT_EQ(scroll.NormalizedPosition(), 0);
}

TEST_F(UiScreenTest, DrawKeysFollowTheHierarchyAndScrollViewsClip) {
  Screen::Set(1280, 720);
  Start(R"({"objects": [{"name": "UI", "components": [)" + CanvasComponent(3) + R"(], "children": [
    {"name": "A", "rotation": 90, "components": [)" +
        Box(0, 0, 100, 100) + R"(, {"type": "Image"}], "children": [
      {"name": "A1", "components": [)" +
        Box(0, 0, 50, 50) + R"(, {"type": "Image"}], "children": [
        {"name": "A1x", "components": [)" +
        Box(0, 0, 20, 20) + R"(, {"type": "Image"}]}]}]},
    {"name": "B", "components": [)" +
        Box(0, 0, 300, 100) + R"(, {"type": "Image", "color": [1, 1, 1, 1]},
        {"type": "Button", "interactable": false, "disabled_color": [0.5, 0.5, 0.5, 0.5]}, {"type": "Text", "text": "B"}]},
    {"name": "list", "components": [)" +
        Box(600, 300, 400, 300) + R"(, {"type": "ScrollRect", "content": "UI/list/content"}],
     "children": [{"name": "content", "components": [)" +
        Box(0, 0, 400, 600, 0) + R"(], "children": [
        {"name": "near", "components": [)" +
        Box(0, 250, 400, 100) + R"(, {"type": "Image"}]},
        {"name": "far", "components": [)" +
        Box(0, 400, 400, 100) + R"(, {"type": "Image"}]}]}]}]}]})");
  // Drawn in an order unlike the hierarchy's: the keys alone must put it right.
  DrawList list;
  // Gives the item the component just added, or null if it added none. The pointer leads into the
  // list itself, so results needed after further draws are copied, as the five below are.
  auto draw = [&](auto& component) {
    const size_t before = list.Items().size();
    component.OnDraw(list);
    return list.Items().size() > before ? &list.Items().back() : nullptr;
  };
  const DrawItem b_text = *draw(Get<Text>("B"));
  const DrawItem b_image = *draw(Get<Image>("B"));
  const DrawItem a1x = *draw(Get<Image>("A1x"));
  const DrawItem a = *draw(Get<Image>("A"));
  const DrawItem a1 = *draw(Get<Image>("A1"));
  EXPECT_LT(a.sorting_order, a1.sorting_order);
  EXPECT_LT(a1.sorting_order, a1x.sorting_order);
  EXPECT_LT(a1x.sorting_order, b_image.sorting_order);  // a later sibling covers an earlier one's descendants
  EXPECT_LT(b_image.sorting_order, b_text.sorting_order);
  for (const DrawItem* item : {&a, &a1, &a1x, &b_image, &b_text}) {
    EXPECT_EQ(item->space, DrawSpace::kScreen);
    // The layer is the canvas's own sorting_order, which keeps whole canvases apart, while the
    // item's sorting_order ranks elements within one.
    EXPECT_EQ(item->sorting_layer, 3);
    EXPECT_FALSE(item->clipped);
  }
  EXPECT_EQ(a.pose.rotation, -90);  // counter-clockwise on the screen, whose y points down
  EXPECT_EQ(b_image.color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));  // tinted as a disabled button
  // The scene sets no font size, so this is the default of 36 scaled by 1280 / 1920, giving 24.
  EXPECT_NEAR(b_text.font_size, 36 * 2.0f / 3, 1e-4f);
  ExpectRect(b_text.rect, {0, 0, 200, 66.667f});

  // The list covers 300 to 600 on the canvas. "near" runs from 550 to 650 and crosses the bottom
  // edge, so it is drawn with a clip; "far" starts at 700 and adds no item.
  const DrawItem* near = draw(Get<Image>("near"));
  ASSERT_NE(near, nullptr);
  EXPECT_TRUE(near->clipped);
  ExpectRect(near->clip, Get<RectTransform>("list").ScreenRect());
  EXPECT_EQ(draw(Get<Image>("far")), nullptr);  // wholly outside the viewport

  // The canvas's one pass over its tree places every element as placing it alone does.
  auto snapshot = [&] {
    list.Clear();
    for (const char* name : {"A", "A1", "A1x", "B", "near", "far"}) Get<Image>(name).OnDraw(list);
    Get<Text>("B").OnDraw(list);
    std::vector<std::tuple<int, float, float, float, float, bool, float, float>> out;
    for (const DrawItem& i : list.Items())
      out.emplace_back(i.sorting_order, i.pose.position.x, i.pose.position.y, i.rect.x, i.rect.y, i.clipped,
                       i.clip.y, i.clip.h);
    return out;
  };
  // Must be taken before the canvas's OnDraw below; afterwards both snapshots could use the
  // placements from that pass and the comparison would prove nothing.
  const auto alone = snapshot();
  Get<Canvas>("UI").OnDraw(list);
  EXPECT_EQ(snapshot(), alone);

  Frames(1);                   // a new frame: last frame's placements are no longer used
  Obj("A1").SetActive(false);  // hidden objects leave the count, the order stays
  // Copied out as a number because the next draw adds to the same list.
  const int a_order = draw(Get<Image>("A"))->sorting_order;
  EXPECT_LT(a_order, draw(Get<Image>("B"))->sorting_order);
}

}  // namespace
