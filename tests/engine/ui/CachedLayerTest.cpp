// A CachedLayer's children drawn as one picture through the headless renderer: the picture matches
// drawing each child (but for rounding), follows every change the layer is told of or can see, leaves
// the children undrawn while it stands, and gives way to drawing one by one for a child it cannot
// compose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CachedLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Counts the draws of the objects it is on.
class CountsDraws : public Component {
 public:
  static inline int calls = 0;
  void OnDraw(DrawList&) override { ++calls; }
};

// Overlapping translucent icons on an opaque backdrop, as the sparks bar lays them out: icon i spans
// [step * i, step * i + 0.1] of the bar's width, step = min(0.9 / icons, 0.08).
struct Bar {
  int icons = 1;
  int lit = 0;  // the first `lit` icons are nearly opaque, the rest faint
  std::string tint = "1, 1, 1";
  std::string extra_child = {};  // one more child of the bar, as JSON
};

std::string Scene(const Bar& bar) {
  std::string icons;
  const float step = std::min(0.9f / static_cast<float>(bar.icons), 0.08f);
  for (int i = 0; i < bar.icons; ++i) {
    const float x = step * static_cast<float>(i);
    icons += (i ? ",\n" : "") + std::string(R"({"name": "icon", "components": [{"type": "RectTransform",
      "anchor_min": [)") +
             std::to_string(x) + R"(, 0], "anchor_max": [)" + std::to_string(x + 0.1f) +
             R"(, 1], "offset_min": [0, 0], "offset_max": [0, 0]}, {"type": "Image", "sprite": "sprites/glow",
      "color": [)" +
             bar.tint + ", " + (i < bar.lit ? "0.95" : "0.2") + R"(], "preserve_aspect": true},
      {"type": "CountsDraws"}]})";
  }
  if (!bar.extra_child.empty()) icons += ",\n" + bar.extra_child;
  return R"({"objects": [{"name": "UI", "components": [{"type": "Canvas", "reference_resolution": [200, 100]},
      {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "offset_min": [0, 0], "offset_max": [0, 0]}],
    "children": [
      {"name": "backdrop", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
        "offset_min": [0, 0], "offset_max": [0, 0]}, {"type": "Image", "color": [0.2, 0.3, 0.5, 1]}]},
      {"name": "bar", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0],
        "offset_min": [10, 20], "offset_max": [190, 40]}, {"type": "CachedLayer"}],
       "children": [)" +
         icons + "]}]}]}";
}

class CachedLayerTest : public testing_support::EngineFixture {
 protected:
  ~CachedLayerTest() override { Screen::Set(1280, 720); }

  void Start(const Bar& bar) {
    // A soft dot: an opaque core in a translucent rim, so overlaps blend at many alphas.
    assets_.Write("sprites/glow.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="18" height="20">
      <circle cx="9" cy="10" r="9" fill="#ffcc33" fill-opacity="0.45"/><circle cx="9" cy="10" r="4" fill="#fff7e0"/></svg>)");
    StartRuntime({{"S", Scene(bar)}});
    rt().GetRegistry().Add<CountsDraws>("CountsDraws");
    ASSERT_TRUE(rt().LoadSceneNow("S"));
    Screen::Set(200, 100);
    auto renderer = std::make_unique<Renderer>(rt(), CreateSurfaceBackend(), false);
    renderer_ = renderer.get();
    rt().AddSystem(std::move(renderer));
    Frames(1);
  }
  SceneObject& BarObject() { return *rt().Find("UI/bar"); }
  CachedLayer& Layer() { return *BarObject().GetComponent<CachedLayer>(); }

  std::vector<uint8_t> Draw() {
    renderer_->DrawFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->ReadPixels(rgba, w, h));
    return rgba;
  }
  /// The frame drawn with the layer, and with each child drawn alone.
  void DrawBothWays(std::vector<uint8_t>& layered, std::vector<uint8_t>& alone) {
    layered = Draw();
    Layer().SetEnabled(false);
    alone = Draw();
    Layer().SetEnabled(true);
  }
  static int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int most = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
  }
  /// How many times the icons were drawn over `frames` frames.
  int IconDraws(int frames) {
    const int before = CountsDraws::calls;
    for (int i = 0; i < frames; ++i) Draw();
    return CountsDraws::calls - before;
  }

  Renderer* renderer_ = nullptr;
};

// Blending each icon rounds to whole steps every time; the picture rounds once.
constexpr int kRounding = 3;

TEST_F(CachedLayerTest, ThePictureMatchesDrawingEachChildWhoAreNotDrawnWhileItStands) {
  struct Case {
    const char* what;
    Bar bar;
    int rounding = kRounding;
  };
  const Case cases[] = {
      {"one faint icon", {1, 0}},
      {"a dozen overlapping, some lit", {12, 5}},
      // Forty deep: blended one by one, a faint icon's step rounds to nothing a few levels short of
      // its colour, and those shortfalls add up.
      {"hundreds, many at each pixel", {400, 150}, 16},
      {"tinted", {20, 7, "1, 0.4, 0.2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.bar);
    EXPECT_EQ(IconDraws(1), c.bar.icons) << "composed from the icons";
    EXPECT_EQ(IconDraws(3), 0) << "then drawn from the picture";
    std::vector<uint8_t> layered, alone;
    DrawBothWays(layered, alone);
    EXPECT_LE(LargestDifference(layered, alone), c.rounding);
    SceneObject& bar = BarObject();
    bar.SetActive(false);
    const std::vector<uint8_t> backdrop_only = Draw();
    bar.SetActive(true);
    EXPECT_GT(LargestDifference(layered, backdrop_only), 20) << "the icons are drawn at all";
  }
}

TEST_F(CachedLayerTest, ThePictureFollowsWhatTheLayerIsToldOfAndWhatItSees) {
  struct Case {
    const char* what;
    void (*change)(SceneObject& bar);
  };
  const Case cases[] = {
      {"children lit, then Refresh",
       [](SceneObject& bar) {
         for (const auto& icon : bar.Children()) icon->GetComponent<Image>()->color.a = 0.95f;
         bar.GetComponent<CachedLayer>()->Refresh();
       }},
      {"the bar moved", [](SceneObject& bar) { bar.GetComponent<RectTransform>()->offset_min.x = 40; }},
      {"the bar resized",
       [](SceneObject& bar) {
         auto* rect = bar.GetComponent<RectTransform>();
         rect->offset_min.y = 10;
         rect->offset_max.y = 60;
       }},
      {"a child gone", [](SceneObject& bar) { bar.Children().back()->SetParent(nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start({10, 3});
    const std::vector<uint8_t> before = Draw();
    c.change(BarObject());
    std::vector<uint8_t> layered, alone;
    DrawBothWays(layered, alone);
    EXPECT_GT(LargestDifference(alone, before), 20) << "the change shows when each child is drawn";
    EXPECT_LE(LargestDifference(layered, alone), kRounding);
  }
}

TEST_F(CachedLayerTest, ALayerLoadedAgainTakesOverItsPictureAndOnlyADifferentOneIsComposed) {
  Start({12, 5});
  const std::vector<uint8_t> first = Draw();
  const int composed = renderer_->LayersComposed();
  ASSERT_TRUE(rt().LoadSceneNow("S"));
  Frames(1);
  EXPECT_EQ(Draw(), first);
  EXPECT_EQ(renderer_->LayersComposed(), composed) << "the same stamps as before the reload";

  for (const auto& icon : BarObject().Children()) icon->GetComponent<Image>()->color.a = 0.95f;
  Layer().Refresh();
  std::vector<uint8_t> layered, alone;
  DrawBothWays(layered, alone);
  EXPECT_EQ(renderer_->LayersComposed(), composed + 1);
  EXPECT_LE(LargestDifference(layered, alone), kRounding);

  ASSERT_TRUE(rt().LoadSceneNow("S"));
  Frames(1);
  EXPECT_LE(LargestDifference(Draw(), first), kRounding) << "five lit again, as the scene has it";
  EXPECT_EQ(renderer_->LayersComposed(), composed + 2);
}

TEST_F(CachedLayerTest, AChildItCannotComposeHasEveryChildDrawnAlone) {
  Bar bar{6, 2};
  bar.extra_child = R"({"name": "label", "components": [{"type": "RectTransform", "anchor_min": [0, 0],
    "anchor_max": [1, 1], "offset_min": [0, 0], "offset_max": [0, 0]},
    {"type": "Text", "text": "6", "font_size": 14, "color": [1, 1, 1, 1]}]})";
  Start(bar);
  Draw();
  std::vector<uint8_t> layered, alone;
  DrawBothWays(layered, alone);
  EXPECT_EQ(LargestDifference(layered, alone), 0);
  EXPECT_EQ(IconDraws(2), 2 * 6) << "each frame";
}

}  // namespace
