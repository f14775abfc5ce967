// The keyboard and gamepad highlight as it is drawn: a filled button inside a dark ring with its marks in
// the ink, a glyph button on a filled plate, and nothing of it on a button that is not showing it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using ui_test::Box;
using ui_test::CanvasComponent;

namespace {

const Color kFill = Button().highlighted_color;
const Color kInk = Button().highlighted_ink;

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
float Luminance(Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class HighlightTest : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Start(R"({"objects": [{"name": "UI", "components": [)" + CanvasComponent() + R"(], "children": [
      {"name": "play", "components": [)" +
          Box(100, 100, 400, 100) + R"(, {"type": "Image", "color": [0.2, 0.6, 0.4, 1]},
          {"type": "Button", "nav_first": true}], "children": [
        {"name": "label", "components": [)" +
          Box(0, 0, 300, 100) + R"(, {"type": "Text", "text": "PLAY", "color": [1, 1, 1, 1]}]},
        {"name": "icon", "components": [)" +
          Box(300, 10, 80, 80) + R"(, {"type": "Image", "color": [1, 1, 1, 0.9]}]},
        {"name": "picture", "components": [)" +
          Box(0, 0, 50, 50) + R"(, {"type": "Image", "color": [0.3, 0.5, 0.9, 1]}]}]},
      {"name": "link", "components": [)" +
          Box(600, 100, 64, 64) + R"(, {"type": "Image", "color": [1, 1, 1, 0.85]}, {"type": "Button"}]},
      {"name": "caption", "components": [)" +
          Box(100, 400, 400, 100) +
          R"(, {"type": "Text", "text": "not a button", "color": [1, 1, 1, 1]}]}]}]})");
  }

  std::vector<DrawItem> Draw(const char* path) {
    DrawList list;
    SceneObject& object = Obj(path);
    if (auto* image = object.GetComponent<Image>()) image->OnDraw(list);
    if (auto* text = object.GetComponent<Text>()) text->OnDraw(list);
    return list.Items();
  }
  static bool Encloses(const DrawItem& ring, Rect r) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : ring.points)
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    return x0 < r.x && y0 < r.y && x1 > r.x + r.w && y1 > r.y + r.h;
  }
};

TEST_F(HighlightTest, AChosenButtonIsFilledInsideARingWithItsMarksInTheInk) {
  PressKey(Key::kDown);
  ASSERT_TRUE(Get<Button>("play").ShowsHighlight());
  const std::vector<DrawItem> button = Draw("UI/play");
  ASSERT_EQ(button.size(), 2u);
  EXPECT_EQ(button[0].kind, DrawItem::Kind::kPolygon);
  EXPECT_EQ(button[0].color, kInk);
  EXPECT_TRUE(Encloses(button[0], {100, 100, 400, 100}));  // the ring lies around the button
  EXPECT_EQ(button[1].kind, DrawItem::Kind::kQuad);
  EXPECT_EQ(button[1].color, kFill);  // the fill replaces the button's own colour
  EXPECT_EQ(Draw("UI/play/label").at(0).color, kInk);
  EXPECT_EQ(Draw("UI/play/icon").at(0).color, (Color{kInk.r, kInk.g, kInk.b, 0.9f}));
  EXPECT_EQ(Draw("UI/play/picture").at(0).color,
            (Color{0.3f, 0.5f, 0.9f, 1}));  // a picture keeps its colours
  EXPECT_EQ(Draw("UI/caption").at(0).color, (Color{1, 1, 1, 1}));

  PressKey(Key::kRight);  // the highlight moves on: the button is drawn as before
  const std::vector<DrawItem> plain = Draw("UI/play");
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].color, (Color{0.2f, 0.6f, 0.4f, 1}));
  EXPECT_EQ(Draw("UI/play/label").at(0).color, (Color{1, 1, 1, 1}));
}

TEST_F(HighlightTest, AGlyphButtonSitsOnAFilledPlateInTheInk) {
  PressKey(Key::kDown);
  PressKey(Key::kRight);
  ASSERT_TRUE(Get<Button>("link").ShowsHighlight());
  const std::vector<DrawItem> link = Draw("UI/link");
  ASSERT_EQ(link.size(), 3u);
  EXPECT_EQ(link[0].color, kInk);
  EXPECT_EQ(link[1].color, kFill);
  EXPECT_TRUE(Encloses(link[0], {600, 100, 64, 64}));
  EXPECT_TRUE(Encloses(link[1], {600, 100, 64, 64}));  // the plate reaches out around the glyph
  EXPECT_EQ(link[2].color, (Color{kInk.r, kInk.g, kInk.b, 0.85f}));
}

TEST_F(HighlightTest, OnlyAPressableButtonThatIsNotHeldShowsIt) {
  PressKey(Key::kDown);
  Button& play = Get<Button>("play");
  struct Case {
    const char* what;
    bool interactable, enabled;
    size_t items;
  };
  const Case cases[] = {
      {"pressable", true, true, 2}, {"greyed", false, true, 1}, {"disabled component", true, false, 1}};
  for (const Case& c : cases) {
    play.interactable = c.interactable;
    play.SetEnabled(c.enabled);
    EXPECT_EQ(play.ShowsHighlight(), c.items == 2) << c.what;
    EXPECT_EQ(Draw("UI/play").size(), c.items) << c.what;
    EXPECT_EQ(Draw("UI/play/label").at(0).color == kInk, c.items == 2) << c.what;
  }
}

TEST_F(HighlightTest, TheDefaultColoursReadAgainstEachOther) {
  EXPECT_GE(Contrast(kFill, kInk), 7.0f);                     // marks on the fill
  EXPECT_GE(Contrast(kFill, {0.05f, 0.06f, 0.1f, 1}), 7.0f);  // the fill on the darkest backdrop
  EXPECT_GE(Contrast(kInk, {0.92f, 0.94f, 1, 1}), 7.0f);      // the ring on a pale one
}

}  // namespace
