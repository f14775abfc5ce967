// The frame's clear under a backdrop through the headless surface: a first picture that covers the
// whole screen opaquely stands in for the clear, and anything less (a gap, a translucent picture, a
// frame drawn after one that was covered) still shows the clear colour, never the frame before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A picture in screen pixels, top-left at `position`.
class Backdrop : public Component {
 public:
  SpriteRef sprite;
  Vec2 position, size{200, 100};
  void OnDraw(DrawList& list) override {
    list.SetSort(DrawSpace::kScreen, SortingLayers::kDefault, 0);
    list.Quad(&sprite, Pose2D{position}, size, {0, 0}, Color{1, 1, 1, 1});
  }
};

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

class BackdropTest : public testing_support::EngineFixture {
 protected:
  ~BackdropTest() override { Screen::Set(1280, 720); }

  Backdrop& Start(const std::string& sprite) {
    assets_.Write("sprites/solid.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
      <rect x="0" y="0" width="200" height="100" fill="#ff0000"/></svg>)");
    assets_.Write("sprites/glass.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
      <rect x="0" y="0" width="200" height="100" fill="#ff0000" fill-opacity="0.5"/></svg>)");
    StartRuntime({{"S", R"({"objects": [
      {"name": "cam", "components": [{"type": "Camera", "background": "#0000ff"}]},
      {"name": "back", "components": [{"type": "Backdrop", "sprite": ")" +
                            sprite + R"("}]}]})"}});
    rt().GetRegistry().Add<Backdrop>("Backdrop").Field("sprite", &Backdrop::sprite);
    EXPECT_TRUE(rt().LoadSceneNow("S"));
    Screen::Set(200, 100);
    auto renderer = std::make_unique<Renderer>(rt(), CreateSurfaceBackend(), false);
    renderer_ = renderer.get();
    rt().AddSystem(std::move(renderer));
    return *rt().Find("back")->GetComponent<Backdrop>();
  }
  /// Draws a frame and gives the colour at x, y.
  Rgb DrawAndRead(int x, int y) {
    renderer_->DrawFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->ReadPixels(rgba, w, h));
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }

  Renderer* renderer_ = nullptr;
};

TEST_F(BackdropTest, OnlyAWholeOpaqueCoverStandsInForTheClear) {
  const Rgb red{255, 0, 0}, clear{0, 0, 255}, half{128, 0, 127};
  struct Case {
    const char* what;
    const char* sprite;
    Vec2 position, size;
    Rgb corner;  // the top-left pixel
  };
  const Case cases[] = {
      {"opaque, the whole screen", "sprites/solid", {0, 0}, {200, 100}, red},
      {"opaque, beyond every edge", "sprites/solid", {-20, -10}, {240, 120}, red},
      {"opaque, a column short", "sprites/solid", {1, 0}, {200, 100}, clear},
      {"opaque, a row short", "sprites/solid", {0, 1}, {200, 100}, clear},
      {"translucent, the whole screen", "sprites/glass", {0, 0}, {200, 100}, half},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Backdrop& back = Start(c.sprite);
    // The frame before is covered whole, so a clear left out wrongly would show it.
    back.position = {0, 0};
    back.size = {200, 100};
    DrawAndRead(0, 0);
    back.position = c.position;
    back.size = c.size;
    const Rgb got = DrawAndRead(0, 0);
    EXPECT_NEAR(got.r, c.corner.r, 1);
    EXPECT_NEAR(got.g, c.corner.g, 1);
    EXPECT_NEAR(got.b, c.corner.b, 1);
  }
}

TEST_F(BackdropTest, AFrameWithNothingDrawnIsTheClearColour) {
  Backdrop& back = Start("sprites/solid");
  EXPECT_EQ(DrawAndRead(100, 50), (Rgb{255, 0, 0}));
  back.Owner().SetActive(false);
  EXPECT_EQ(DrawAndRead(100, 50), (Rgb{0, 0, 255}));
}

}  // namespace
