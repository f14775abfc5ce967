// Redrawing only the changed parts of a kept picture, with SDL's software renderer: after small moves
// over a still screen (a backdrop, a translucent shade over it, a clip), the picture is exactly the one
// a whole redraw of the new frame gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/SkippingBackend.h"

using namespace engine;

namespace {

struct Moving {
  float square_x = 30, triangle_x = 40;
};

RenderVertex Colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  RenderVertex v;
  v.r = r, v.g = g, v.b = b, v.a = a;
  return v;
}

void Draw(SkippingBackend& b, const Moving& m) {
  b.BeginFrame(200, 120, Color{0.2f, 0.4f, 0.6f, 1});
  // An opaque gradient over the left three quarters; the clear shows on the right.
  RenderVertex corners[4] = {Colour(255, 0, 0, 255), Colour(0, 255, 0, 255), Colour(0, 0, 255, 255),
                             Colour(255, 255, 0, 255)};
  const float xs[4] = {0, 150, 150, 0}, ys[4] = {0, 0, 120, 120};
  for (int i = 0; i < 4; ++i) corners[i].x = xs[i], corners[i].y = ys[i];
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  b.DrawTriangles(-1, corners, 4, quad, 6);
  const Rect whole{0, 0, 200, 120};
  b.FillRects(&whole, 1, Colour(10, 20, 40, 128));  // drawn twice anywhere, it would show darker
  b.DrawRect(-1, {m.square_x, 30, 12.5f, 9.5f}, {0, 0, 1, 1}, false, false, Colour(255, 255, 255, 200));
  const Rect clip{0, 60, 160, 40};
  b.SetClip(&clip);
  RenderVertex tri[3] = {Colour(255, 128, 0, 160), Colour(255, 128, 0, 160), Colour(255, 128, 0, 160)};
  tri[0].x = m.triangle_x, tri[0].y = 55, tri[1].x = m.triangle_x + 14, tri[1].y = 70;
  tri[2].x = m.triangle_x - 3, tri[2].y = 80;
  const int one[3] = {0, 1, 2};
  b.DrawTriangles(-1, tri, 3, one, 3);
  b.SetClip(nullptr);
}

std::vector<uint8_t> Pixels(SkippingBackend& b) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  EXPECT_TRUE(b.ReadPixels(rgba, w, h));
  return rgba;
}

std::vector<uint8_t> WholeRedraw(const Moving& m) {
  SkippingBackend b(CreateSurfaceBackend());
  Draw(b, m);
  return Pixels(b);
}

TEST(PartRedraw, SmallMovesOverAStillScreenGiveTheWholeRedrawsPicture) {
  SkippingBackend b(CreateSurfaceBackend());
  Moving m;
  Draw(b, m);
  b.Present();
  // Each step moves both by fractions of a pixel and more; the last goes back to the start.
  const Moving steps[] = {{33.3f, 42.6f}, {36.8f, 43.1f}, {30, 40}};
  for (const Moving& step : steps) {
    SCOPED_TRACE(testing::Message() << "square at " << step.square_x << ", triangle at " << step.triangle_x);
    Draw(b, step);
    b.Present();
    ASSERT_FALSE(b.SkippedLastPresent());
    ASSERT_EQ(b.LastParts().size(), 2u) << "drawn in parts";
    EXPECT_EQ(Pixels(b), WholeRedraw(step));
  }
}

}  // namespace
