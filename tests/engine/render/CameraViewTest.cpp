// The view the camera gives the renderer: its arithmetic matches what is drawn, it keeps its narrowest
// width on a window of any shape with its backdrop covering it, and without a camera it is centred on
// the origin.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;
using render_test::Box;
using render_test::RenderTest;

namespace {

TEST_F(RenderTest, CameraArithmeticMatchesWhatTheRendererDraws) {
  auto& r = Start(
      R"({"objects": [{"name": "cam", "position": [2, 1, -10], "components": [{"type": "Camera", "orthographic_size": 5}]}]})",
      800, 600);
  r.DrawFrame();
  const Camera& camera = *FindComponent<Camera>();
  const Vec2 screen{800, 600};  // 60 pixels a unit
  struct Case {
    Vec2 world, pixel;
  };
  const Case cases[] = {
      {{2, 1}, {400, 300}}, {{3, 1}, {460, 300}}, {{2, 2}, {400, 240}}, {{-4.5f, -4}, {10, 600}}};
  for (const auto& c : cases) {
    const Vec2 p = camera.WorldToScreen(c.world, screen);
    EXPECT_NEAR(p.x, c.pixel.x, 1e-3f);
    EXPECT_NEAR(p.y, c.pixel.y, 1e-3f);
    const Vec2 back = camera.ScreenToWorld(p, screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    const Vec2 drawn = r.CurrentView().ToScreen(c.world);
    EXPECT_NEAR(drawn.x, p.x, 1e-3f);
    EXPECT_NEAR(drawn.y, p.y, 1e-3f);
  }
}

TEST_F(RenderTest, TheViewKeepsItsNarrowestWidthAtAnyShapeAndItsBackdropCoversIt) {
  // Half-height 5 and half-width at least 8; the red backdrop is authored 20 × 10 units.
  const std::string scene = R"({"objects": [{"name": "cam", "components": [
      {"type": "Camera", "orthographic_size": 5, "min_half_width": 8, "background": "#0000ff"}],
    "children": [{"name": "bg", "components": [{"type": "ShapeRenderer", "shape": "box", "size": [20, 10],
      "fill_color": "#ff0000"}, {"type": "SpriteRenderer", "size": [20, 10]}, {"type": "CoverView"}]}]}]})";
  struct Case {
    int width, height;
    Vec2 half;  // the view's half extent in world units
  };
  const Case cases[] = {{200, 100, {10, 5}}, {100, 200, {8, 16}}, {300, 100, {15, 5}}, {160, 100, {8, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto& r = Start(scene, c.width, c.height);
    Frames(1);
    Draw(r);
    const Vec2 half = FindComponent<Camera>()->HalfExtent({float(c.width), float(c.height)});
    EXPECT_NEAR(half.x, c.half.x, 1e-4f);
    EXPECT_NEAR(half.y, c.half.y, 1e-4f);
    EXPECT_NEAR(r.CurrentView().pixels_per_unit, c.height / (2 * c.half.y), 1e-4f);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
      EXPECT_TRUE(Near(At(x, y), {255, 0, 0})) << x << "," << y;
  }
}

TEST_F(RenderTest, WithoutACameraTheViewIsCentredOnTheOrigin) {
  auto& r = Start(R"({"objects": [)" + Box("dot", {0, 0}, {0.2f, 0.2f}, "#ff0000") + "]}");
  Draw(r);
  EXPECT_TRUE(Near(At(100, 50), {255, 0, 0}));
  EXPECT_FALSE(Near(At(100, 40), {255, 0, 0}));
}

}  // namespace
