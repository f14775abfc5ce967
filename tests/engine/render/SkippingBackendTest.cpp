// The window's frame skipping: a frame equal to the one shown is neither drawn nor presented; any
// change of geometry, colour, clip, size or texture, or a forced redraw, draws and shows it again. Over a
// back end that keeps its picture, small changes redraw only the boxes around them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/SkippingBackend.h"

using namespace engine;

namespace {

// Counts what reaches the real back end.
struct CountingBackend : RenderBackend {
  int begins = 0, triangles = 0, rects = 0, presents = 0, reads = 0;
  float last_x = 0;
  bool keeps = false;
  std::vector<Rect> parts, clips;  // BeginPart's parts, and the clips set in them
  Vec2 BeginFrame(int width, int height, Color) override {
    ++begins;
    return {static_cast<float>(width), static_cast<float>(height)};
  }
  bool KeepsPicture() const override { return keeps; }
  Vec2 BeginPart(int width, int height, Color, const Rect& part) override {
    parts.push_back(part);
    return {static_cast<float>(width), static_cast<float>(height)};
  }
  void SetClip(const Rect* clip) override {
    if (!parts.empty()) clips.push_back(clip ? *clip : Rect{-1, -1, -1, -1});
  }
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

// A still screen (a backdrop over the whole target) with small things on it that may move.
struct Busy {
  float a_x = 40, b_x = 250;
  float clip_x = 0;        // the scroll view's clip
  float backdrop_w = 320;  // the backdrop's width
};

void DrawBusy(SkippingBackend& b, const Busy& s) {
  b.BeginFrame(320, 180, Color{0, 0, 0, 1});
  RenderVertex white;
  white.r = white.g = white.b = white.a = 255;
  b.DrawRect(3, {0, 0, s.backdrop_w, 180}, {0, 0, 1, 1}, false, false, white);
  b.DrawRect(3, {s.a_x, 20, 10, 10}, {0, 0, 1, 1}, false, false, white);
  const Rect clip{s.clip_x, 100, 100, 50};
  b.SetClip(&clip);
  RenderVertex v[3];
  v[0].x = s.b_x, v[0].y = 110, v[1].x = s.b_x + 8, v[1].y = 110, v[2].x = s.b_x, v[2].y = 118;
  const int indices[3] = {0, 1, 2};
  b.DrawTriangles(-1, v, 3, indices, 3);
  b.SetClip(nullptr);
}

TEST(SkippingBackend, SmallChangesRedrawOnlyTheBoxesAroundThem) {
  const struct {
    const char* what;
    std::function<void(SkippingBackend&, Busy&)> change;
    bool keeps;
    std::vector<Rect> parts;  // none: the whole frame is drawn
  } cases[] = {
      // The old and the new place of the picture overlap: one box around both, with a margin.
      {"one picture moved a little",
       [](SkippingBackend&, Busy& s) { s.a_x = 43.5f; },
       true,
       {{38, 18, 18, 14}}},
      {"two far apart",
       [](SkippingBackend&, Busy& s) { s.a_x = 43.5f, s.b_x = 252; },
       true,
       {{38, 18, 18, 14}, {248, 108, 14, 12}}},
      {"the same over a back end that keeps nothing",
       [](SkippingBackend&, Busy& s) { s.a_x = 43.5f; },
       false,
       {}},
      {"the backdrop changed", [](SkippingBackend&, Busy& s) { s.backdrop_w = 321; }, true, {}},
      {"a clip changed", [](SkippingBackend&, Busy& s) { s.clip_x = 1; }, true, {}},
      {"a texture made",
       [](SkippingBackend& b, Busy& s) {
         b.RenderText("hi", 12, 0, TextAlign::kCenter, Color{1, 1, 1, 1});
         s.a_x = 43.5f;
       },
       true,
       {}},
      {"a forced redraw",
       [](SkippingBackend& b, Busy& s) {
         b.ForceRedraw();
         s.a_x = 43.5f;
       },
       true,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto counting = std::make_unique<CountingBackend>();
    CountingBackend& inner = *counting;
    inner.keeps = c.keeps;
    SkippingBackend b(std::move(counting));
    Busy s;
    DrawBusy(b, s);
    b.Present();
    c.change(b, s);
    DrawBusy(b, s);
    b.Present();
    EXPECT_FALSE(b.SkippedLastPresent());
    EXPECT_EQ(inner.presents, 2);
    EXPECT_EQ(inner.begins, c.parts.empty() ? 2 : 1);
    ASSERT_EQ(inner.parts.size(), c.parts.size());
    for (size_t i = 0; i < c.parts.size(); ++i) EXPECT_EQ(inner.parts[i], c.parts[i]) << "part " << i;
    EXPECT_EQ(b.LastParts(), c.parts);
    DrawBusy(b, s);  // the changed frame is the one kept
    b.Present();
    EXPECT_TRUE(b.SkippedLastPresent());
  }
}

TEST(SkippingBackend, APartKeepsTheFramesClipsWithinIt) {
  auto counting = std::make_unique<CountingBackend>();
  CountingBackend& inner = *counting;
  inner.keeps = true;
  SkippingBackend b(std::move(counting));
  Busy s;
  s.b_x = 90;
  DrawBusy(b, s);
  b.Present();
  s.b_x = 95;  // on out of its clip (0, 100, 100, 50)
  DrawBusy(b, s);
  b.Present();
  ASSERT_EQ(inner.parts.size(), 1u);
  EXPECT_EQ(inner.parts[0], (Rect{88, 108, 17, 12}));
  ASSERT_EQ(inner.clips.size(), 2u);
  EXPECT_EQ(inner.clips[0], (Rect{88, 108, 12, 12})) << "the clip, cut to the part";
  EXPECT_EQ(inner.clips[1], inner.parts[0]) << "no clip: the part itself";
}

}  // namespace
