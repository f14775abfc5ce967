// The window's frame skipping: a frame equal to the one shown is neither drawn nor presented; any
// change of geometry, colour, clip, size or texture, or a forced redraw, draws and shows it again.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/SkippingBackend.h"

using namespace engine;

namespace {

// Counts what reaches the real back end.
struct CountingBackend : RenderBackend {
  int begins = 0, triangles = 0, rects = 0, presents = 0, reads = 0;
  float last_x = 0;
  Vec2 BeginFrame(int width, int height, Color) override {
    ++begins;
    return {static_cast<float>(width), static_cast<float>(height)};
  }
  void SetClip(const Rect*) override {}
  void DrawTriangles(int, const RenderVertex* v, int, const int*, int) override {
    ++triangles;
    last_x = v[0].x;
  }
  void DrawRect(int, const Rect&, const Rect&, bool, bool, const RenderVertex&) override { ++rects; }
  void DrawTurnedRect(int, const Rect&, const Rect&, bool, bool, float, const RenderVertex&) override {
    ++rects;
  }
  void FillRects(const Rect*, int, const RenderVertex&) override { ++rects; }
  void Present() override { ++presents; }
  bool SavePng(const std::string&) override { return true; }
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override {
    ++reads;
    return true;
  }
  bool ImageSize(const std::string&, int&, int&) override { return false; }
  TextureInfo LoadImage(const std::string&, float) override { return {7, 1, 1}; }
  TextureInfo RenderText(std::string_view, int, int, TextAlign, Color) override { return {8, 1, 1}; }
  GlyphInfo RenderGlyph(uint32_t, int, Color) override { return {{9, 1, 1}, 0, 1, 1}; }
  void FreeTexture(int) override {}
};

struct Scene {
  float x = 10;
  float degrees = 30;
  float row_x = 4;
  uint8_t alpha = 255;
  int width = 320;
  bool clipped = false;
};

void DrawFrame(SkippingBackend& b, const Scene& s) {
  b.BeginFrame(s.width, 180, Color{0, 0, 0, 1});
  if (s.clipped) {
    const Rect clip{0, 0, 50, 50};
    b.SetClip(&clip);
  }
  RenderVertex v[3];
  v[0].x = s.x, v[1].x = s.x + 5, v[2].y = 5;
  const int indices[3] = {0, 1, 2};
  b.DrawTriangles(-1, v, 3, indices, 3);
  RenderVertex tint;
  tint.a = s.alpha;
  b.DrawRect(-1, {1, 2, 3, 4}, {0, 0, 1, 1}, false, false, tint);
  b.DrawTurnedRect(7, {5, 6, 7, 8}, {0, 0, 1, 1}, false, false, s.degrees, tint);
  const Rect rows[2] = {{s.row_x, 1, 5, 1}, {3, 2, 6, 1}};
  b.FillRects(rows, 2, tint);
}

TEST(SkippingBackend, AnUnchangedFrameIsNeitherDrawnNorPresented) {
  auto counting = std::make_unique<CountingBackend>();
  CountingBackend& inner = *counting;
  SkippingBackend b(std::move(counting));
  const Scene s;
  DrawFrame(b, s);
  b.Present();
  EXPECT_FALSE(b.SkippedLastPresent());
  EXPECT_EQ(inner.begins, 1);
  EXPECT_EQ(inner.presents, 1);
  for (int i = 0; i < 3; ++i) {
    DrawFrame(b, s);
    b.Present();
    EXPECT_TRUE(b.SkippedLastPresent());
  }
  EXPECT_EQ(inner.begins, 1);
  EXPECT_EQ(inner.triangles, 1);
  EXPECT_EQ(inner.rects, 3);
  EXPECT_EQ(inner.presents, 1);
}

TEST(SkippingBackend, AnyChangeDrawsAndShowsTheFrameAgain) {
  const struct {
    const char* what;
    std::function<void(SkippingBackend&, Scene&)> change;
  } cases[] = {
      {"a vertex moved", [](SkippingBackend&, Scene& s) { s.x = 11; }},
      {"a tint", [](SkippingBackend&, Scene& s) { s.alpha = 128; }},
      {"a turn", [](SkippingBackend&, Scene& s) { s.degrees = 31; }},
      {"a row of a fill", [](SkippingBackend&, Scene& s) { s.row_x = 5; }},
      {"a clip", [](SkippingBackend&, Scene& s) { s.clipped = true; }},
      {"the target's size", [](SkippingBackend&, Scene& s) { s.width = 640; }},
      {"a texture made",
       [](SkippingBackend& b, Scene&) {
         b.RenderText("hi", 12, 0, TextAlign::kCenter, Color{1, 1, 1, 1});
       }},
      {"a texture freed", [](SkippingBackend& b, Scene&) { b.FreeTexture(7); }},
      {"a forced redraw", [](SkippingBackend& b, Scene&) { b.ForceRedraw(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto counting = std::make_unique<CountingBackend>();
    CountingBackend& inner = *counting;
    SkippingBackend b(std::move(counting));
    Scene s;
    DrawFrame(b, s);
    b.Present();
    c.change(b, s);
    DrawFrame(b, s);
    b.Present();
    EXPECT_FALSE(b.SkippedLastPresent());
    EXPECT_EQ(inner.presents, 2);
    EXPECT_EQ(inner.triangles, 2);
    EXPECT_EQ(inner.last_x, s.x);
    DrawFrame(b, s);  // and the changed frame is the one kept
    b.Present();
    EXPECT_TRUE(b.SkippedLastPresent());
  }
}

TEST(SkippingBackend, ReadingPixelsDrawsTheRecordedFrameOnce) {
  auto counting = std::make_unique<CountingBackend>();
  CountingBackend& inner = *counting;
  SkippingBackend b(std::move(counting));
  DrawFrame(b, Scene{});
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(b.ReadPixels(rgba, w, h));
  EXPECT_EQ(inner.triangles, 1) << "drawn before it is read";
  b.Present();
  EXPECT_EQ(inner.triangles, 1) << "not drawn twice";
  EXPECT_EQ(inner.presents, 1);
  DrawFrame(b, Scene{});
  EXPECT_TRUE(b.SavePng("unused.png"));
  b.Present();
  EXPECT_EQ(inner.triangles, 2) << "a screenshot draws even an unchanged frame";
  EXPECT_EQ(inner.presents, 2);
}

}  // namespace
