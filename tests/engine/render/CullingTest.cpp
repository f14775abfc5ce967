// What lies outside the view is left out of the frame's draw list, while whatever reaches into the view
// (an edge, an outline, a turned or scaled shape) is still drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Renderer.h"

using namespace engine;
using render_test::Box;
using render_test::RenderTest;

namespace {

// The scene mixes near hits with near misses. The ring's top lies at -3.2 + 1.3 = -1.9, just
// inside y -2, while far_ring ends at -2.1. The sprite's four pixels at 2 a unit make 2 units, so
// it reaches down to 2.9 - 1 = 1.9 and far_sprite to 2.1. Moving one of these, or the camera,
// changes the count below.
TEST_F(RenderTest, WhatLiesOutsideTheViewIsNotCollectedAndTheEdgesStayDrawn) {
  assets_.Write("sprites/solid.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
    <rect width="4" height="4" fill="#ff0000"/></svg>)");
  // Camera at (0, 0), half-height 2, on 200×100 pixels: the view is x -4..4, y -2..2, 25 pixels a unit.
  auto& r = Start(R"({"objects": [
    {"name": "cam", "components": [{"type": "Camera", "orthographic_size": 2, "background": "#000000"}]},
    )" + Box("inside", {0, 0}, {1, 1}, "#00ff00") +
                  "," + Box("far", {30, 0}, {1, 1}, "#00ff00") + "," +
                  Box("edge", {4.45f, 0}, {1, 1}, "#0000ff") + "," +
                  Box("outlined", {5.4f, 2.5f}, {1, 1}, "#00ff00",
                      R"(, "outline_color": "#ffffff", "outline_width": 2.4)") +
                  R"(,
    {"name": "turned", "position": [-4.9, 1], "rotation": 45, "components": [{"type": "ShapeRenderer", "shape": "box", "size": [2.4, 0.2]}]},
    {"name": "far_turned", "position": [-6, 0], "rotation": 45, "components": [{"type": "ShapeRenderer", "shape": "box", "size": [2.4, 0.2]}]},
    {"name": "ring", "position": [0, -3.2], "components": [{"type": "ShapeRenderer", "shape": "circle", "radius": 1.3}]},
    {"name": "far_ring", "position": [0, -3.4], "components": [{"type": "ShapeRenderer", "shape": "circle", "radius": 1.3}]},
    {"name": "poly", "position": [20, 0], "components": [{"type": "ShapeRenderer", "shape": "polygon",
      "points": [[-23.5, 0], [-22, 1], [-22, -1]]}]},
    {"name": "sprite", "position": [0, 2.9], "components": [{"type": "SpriteRenderer", "sprite": "sprites/solid", "pixels_per_unit": 2}]},
    {"name": "far_sprite", "position": [0, 3.1], "components": [{"type": "SpriteRenderer", "sprite": "sprites/solid", "pixels_per_unit": 2}]},
    {"name": "scaled", "position": [-10, 0], "scale": [12.4, 1], "components": [{"type": "SpriteRenderer", "sprite": "sprites/solid", "size": [1, 1]}]},
    {"name": "ui", "components": [{"type": "ScreenBox", "position": [-50, -50], "size": [10, 10], "color": "#ffffff"}]}]})");
  // The names serve for their count and are not looked up. turned reaches x -4.9 + (1.2 + 0.1) ×
  // 0.707 = -3.98, poly has its origin at 20 but its points at -3.5 to -2, and ui lies off the
  // screen yet is kept, since screen-space items are not culled.
  const std::vector<std::string> kept = {"inside", "edge",   "outlined", "turned", "ring",
                                         "poly",   "sprite", "scaled",   "ui"};
  Draw(r);
  const auto& items = r.Collect().Items();
  // Nine objects give ten items, as the outlined box adds a fill and an outline.
  EXPECT_EQ(items.size(), kept.size() + 1) << "one item for each object in view, and the outline";
  EXPECT_TRUE(Near(At(199, 50), {0, 0, 255})) << "a box reaching 0.05 units into the view still shows";
  EXPECT_TRUE(Near(At(100, 50), {0, 255, 0}));
  // The box's own left edge is at 4.9; half of the 2.4 outline brings it to 3.7, which is 100 +
  // 3.7 × 25 = 192.5 pixels.
  EXPECT_TRUE(Near(At(192, 10), {255, 255, 255})) << "an outline reaching in from a box outside";
  // The right edge is at -10 + 12.4 / 2 = -3.8, so red fills about pixels 0 to 5.
  EXPECT_TRUE(Near(At(2, 50), {255, 0, 0})) << "a sprite stretched in by its scale";
}

}  // namespace
