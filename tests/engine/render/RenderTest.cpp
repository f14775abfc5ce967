// The renderer through the headless surface: pixels of known scenes, sorting, text and sprite caches,
// interpolation of moving bodies, the follow camera, and a steady frame that allocates nothing. The
// view's shape is in CameraViewTest.cpp, what is left out of the view in CullingTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/FollowCamera.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextTextureCache.h"
#include "engine/render/Triangulate.h"
#include "support/AllocationCounter.h"

using namespace engine;
using render_test::Box;
using render_test::Label;
using render_test::RenderTest;
using render_test::Rgb;

namespace {

// A world point lands at x 100 + (wx - 1) × 25 and y 50 - wy × 25. The red box, 2 by 1 units at
// (1, 0), therefore covers x 75 to 125 and y 37.5 to 62.5, which is why (78, 40) is red and (72,
// 50) is background. The missing sprite sits on the same spot, so the red centre also shows that
// it draws nothing.
TEST_F(RenderTest, KnownSceneHasItsColoursWhereTheCameraPutsThem) {
  // Left half green, right half blue: turned a quarter counter-clockwise, green ends up at the bottom.
  assets_.Write("sprites/halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
    <rect x="0" y="0" width="10" height="20" fill="#00ff00"/><rect x="10" y="0" width="10" height="20" fill="#0000ff"/></svg>)");
  // Camera at (1, 0), half-height 2, on 200×100 pixels: 25 pixels a unit, world (1, 0) at (100, 50).
  auto& r = Start(R"({"objects": [
    {"name": "cam", "position": [1, 0], "components": [{"type": "Camera", "orthographic_size": 2, "background": "#102030"}]},
    )" + Box("red", {1, 0}, {2, 1}, "#ff0000") +
                  R"(,
    {"name": "ell", "position": [-2, 0], "components": [{"type": "ShapeRenderer", "shape": "polygon", "fill_color": "#ffff00",
      "points": [[-1, -1], [1, -1], [1, -0.4], [-0.4, -0.4], [-0.4, 1], [-1, 1]]}]},
    {"name": "turned", "position": [3, 0], "rotation": 90, "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Halves", "size": [1.2, 1.2]}]},
    {"name": "missing", "position": [1, 0], "components": [{"type": "SpriteRenderer", "sprite": "sprites/nothing_here"}]},
    {"name": "fitted", "components": [{"type": "ScreenBox", "position": [60, 70], "size": [40, 20], "sprite": "sprites/halves",
      "preserve_aspect": true}]},
    {"name": "clipped", "components": [{"type": "ScreenBox", "position": [110, 70], "size": [40, 20], "color": "#ffffff",
      "clip": [110, 70, 20, 20]}]}]})");
  Draw(r);
  ASSERT_EQ(width_, 200);
  ASSERT_EQ(height_, 100);
  const Rgb background{0x10, 0x20, 0x30}, red{255, 0, 0}, yellow{255, 255, 0}, green{0, 255, 0},
      blue{0, 0, 255};
  struct Case {
    int x, y;
    Rgb want;
    const char* where;
  };
  // The fitted sprite is square, so in its 40×20 box it takes the 20×20 at the left: x 60 to 70 is
  // green, 70 to 80 blue, and 92 is bare. The clipped box spans x 110 to 150, but its clip ends at
  // 130. The ell's corner is at pixel 0, with an upright arm 15 pixels wide.
  const Case cases[] = {
      {100, 50, red, "box centre"},
      {78, 40, red, "inside the box's top-left corner"},
      {122, 60, red, "inside the box's bottom-right corner"},
      {72, 50, background, "left of the box"},
      {100, 35, background, "above the box"},
      {30, 70, yellow, "the ell's bottom arm"},
      {8, 30, yellow, "the ell's upright arm"},
      {42, 40, background, "the ell's notch (concave corner)"},
      {150, 56, green, "turned sprite's bottom half (its left half)"},
      {150, 44, blue, "turned sprite's top half (its right half)"},
      {10, 5, background, "corner of the screen"},
      {64, 80, green, "a screen sprite fitted to its aspect, left half"},
      {76, 80, blue, "a screen sprite fitted to its aspect, right half"},
      {92, 80, background, "beside the fitted sprite (not stretched)"},
      {115, 80, Rgb{255, 255, 255}, "inside the clip"},
      {140, 80, background, "outside the clip"},
  };
  for (const auto& c : cases) {
    const Rgb got = At(c.x, c.y);
    EXPECT_TRUE(Near(got, c.want)) << c.where << " at " << c.x << "," << c.y << ": got " << got.r << ","
                                   << got.g << "," << got.b;
  }
  EXPECT_TRUE(Log::Contains("sprite 'sprites/nothing_here' not found"));
  // The count is taken and the log emptied after the first draw, so whatever the second draw adds
  // shows up on its own.
  const int made = r.SpriteTexturesMade();
  Log::Clear();
  Draw(r);
  EXPECT_FALSE(Log::Contains("nothing_here")) << "a missing sprite is reported once";
  EXPECT_EQ(r.SpriteTexturesMade(), made) << "sprite textures are cached";
}

// Samples are taken in the sprite's own frame and carried to the screen by the same rotation, so
// one set of points serves every angle. Each case starts a fresh runtime with the same picture.
TEST_F(RenderTest, SpritesKeepTheirOrientationMirroringAndTintAtAnyAngle) {
  // Left half green, right half blue, 1.2 units square; 25 pixels a unit, world (0, 0) at (100, 50).
  assets_.Write("sprites/halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
    <rect x="0" y="0" width="10" height="20" fill="#00ff00"/><rect x="10" y="0" width="10" height="20" fill="#0000ff"/></svg>)");
  struct Case {
    const char* what;
    float rotation;
    bool mirrored;  // by a negative scale or by flip_x
    std::string extra;
    Rgb left_half, right_half;  // the sprite's own halves as drawn
  };
  const Rgb green{0, 255, 0}, blue{0, 0, 255}, background{0x10, 0x20, 0x30};
  // Expected colours come from the picture times the tint: green 255 × 0.5 gives 128. The faded
  // case mixes half of the sprite with half of the background (16, 32, 48), so green becomes (8,
  // 127.5 + 16, 24), about (8, 144, 24).
  const Case cases[] = {
      {"a sixth of a turn", 30, false, "", green, blue},
      {"past a half turn", 200, false, "", green, blue},
      {"mirrored by its scale", 30, true, R"(, "scale": [-1, 1])", green, blue},
      {"mirrored by flip_x", -70, true, R"(, "flip_x": true)", green, blue},
      {"tinted", 45, false, R"(, "color": [1, 0.5, 0.5, 1])", {0, 128, 0}, {0, 0, 128}},
      {"upright, mirrored and tinted",
       0,
       true,
       R"(, "flip_x": true, "color": [1, 0.5, 0.5, 1])",
       {0, 128, 0},
       {0, 0, 128}},
      {"upright and faded", 0, false, R"(, "color": [1, 1, 1, 0.5])", {8, 144, 24}, {8, 16, 152}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The scale belongs to the object and the other extras to its SpriteRenderer, so the text is
    // put in at one of two places in the JSON.
    const bool scaled = c.extra.find("scale") != std::string::npos;
    auto& r = Start(
        R"({"objects": [
      {"name": "cam", "components": [{"type": "Camera", "orthographic_size": 2, "background": "#102030"}]},
      {"name": "turned", "rotation": )" +
        std::to_string(c.rotation) + (scaled ? c.extra : "") +
        R"(, "components": [{"type": "SpriteRenderer", "sprite": "sprites/halves", "size": [1.2, 1.2])" +
        (scaled ? "" : c.extra) + "}]}]}");
    Draw(r);
    // Where a point of the sprite's own frame (x right, y up, in units) lands on the screen.
    auto at = [&](float x, float y) {
      const Vec2 world = Rotate({x, y}, c.rotation);
      // Screen y runs downwards, hence the minus. Unturned, the point (0.3, 0) lands at 100 + 7.5,
      // cut to pixel 107, row 50.
      return std::pair{static_cast<int>(100 + world.x * 25), static_cast<int>(50 - world.y * 25)};
    };
    // Mirroring swaps the halves in the sprite's own frame, before the rotation, so changing the
    // sign of x is enough for a negative scale and for flip_x alike.
    const float side = c.mirrored ? -1.0f : 1.0f;  // where the picture's left half went
    for (float y : {-0.35f, 0.0f, 0.35f}) {
      const auto [lx, ly] = at(-0.3f * side, y);
      const auto [rx, ry] = at(0.3f * side, y);
      EXPECT_TRUE(Near(At(lx, ly), c.left_half)) << "left half at " << lx << "," << ly;
      EXPECT_TRUE(Near(At(rx, ry), c.right_half)) << "right half at " << rx << "," << ry;
    }
    // The sprite's half size is 0.6, so 0.75 lies 0.15 units past both edges and has to stay
    // background.
    const auto [ox, oy] = at(0.75f, 0.75f);
    EXPECT_TRUE(Near(At(ox, oy), background)) << "past the corner, inside its bounding box";
  }
}

// The 0.24 wide outline is 6 pixels at 25 a unit, so the band reaches 3 pixels to either side of
// the line. The test walks over every pixel, works out its distance to the line, and leaves a
// strip of 0.8 pixels around the band's edge unchecked, where a pixel may be partly covered.
TEST_F(RenderTest, OutlinesCoverTheirBandAtAnySlant) {
  // Long slanted segments are drawn as rows and short ones as triangles; both must cover the pixels
  // within half the width of the line and leave the rest.
  struct Case {
    const char* what;
    std::string points;
  };
  const Case cases[] = {
      {"a long slanted line", "[[-3.5, -1.5], [3.5, 1.2]]"},
      {"a steep one", "[[-0.5, -1.8], [0.6, 1.8]]"},
      {"short segments", "[[-3, 0], [-2.8, 0.2], [-2.6, 0], [-2.4, 0.2]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& r = Start(R"({"objects": [
      {"name": "cam", "components": [{"type": "Camera", "orthographic_size": 2, "background": "#000000"}]},
      {"name": "line", "components": [{"type": "ShapeRenderer", "shape": "polyline", "outline_color": "#ffffff",
        "outline_width": 0.24, "points": )" +
                    c.points + "}]}]}");
    Draw(r);
    std::vector<Vec2> points;
    // Reads the points from the same text the scene was built from, so the drawn line and the
    // expected one cannot drift apart.
    for (const auto& p : nlohmann::json::parse(c.points))
      points.push_back({p[0].get<float>(), p[1].get<float>()});
    int inside = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        // Distance in pixels from the pixel's centre to the polyline (25 pixels a unit), and to the
        // segments it lies beside (the line's ends are square, not round).
        const Vec2 p{(static_cast<float>(x) + 0.5f - 100) / 25, (50 - static_cast<float>(y) - 0.5f) / 25};
        float d = 1e9f, beside = 1e9f;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
          const Vec2 a = points[i], ab = points[i + 1] - points[i];
          // The projection of the pixel on the segment: 0 at its start, 1 at its end. Clamping it
          // below gives the distance to the segment itself rather than to the endless line through
          // it.
          const float t = ((p - a).x * ab.x + (p - a).y * ab.y) / ab.SqrLength();
          const float to_line = (p - (a + ab * std::clamp(t, 0.0f, 1.0f))).Length() * 25;
          d = std::min(d, to_line);
          // Leaves out the last twentieth at either end, so pixels around a square end are not
          // required to be lit.
          if (t > 0.05f && t < 0.95f) beside = std::min(beside, to_line);
        }
        const bool lit = At(x, y).r > 128;
        // Within 2.2 pixels of a segment the pixel must be lit. Beyond 3.8 it must be dark, except
        // that lines with joins are checked from 6 pixels outwards.
        if (beside < 3 - 0.8f) {
          ++inside;
          EXPECT_TRUE(lit) << "inside the band at " << x << "," << y;
        } else if (d > 3 + 0.8f && !(d < 6 && points.size() > 2)) {  // mitred joins reach a little further
          EXPECT_FALSE(lit) << "outside the band at " << x << "," << y;
        }
      }
    // Makes sure the band was really sampled; with no pixel inside, the loop would pass without
    // testing it.
    EXPECT_GT(inside, 20);
  }
}

// A fill made of rows or triangles must cover a pixel once. One half-red layer over blue gives
// (128, 0, 127), while a pixel covered twice would come out near (192, 0, 63) and fail.
TEST_F(RenderTest, TranslucentFillsBlendAlikeWhicheverWayTheyAreDrawnAndKeepToTheirClip) {
  // Half-transparent red over a blue background, drawn as one rectangle, as rows of a turned shape, as
  // triangles of a small one, and as a clipped screen box. 25 pixels a unit, world (0, 0) at (100, 50).
  auto& r = Start(R"({"objects": [
    {"name": "cam", "components": [{"type": "Camera", "orthographic_size": 2, "background": "#0000ff"}]},
    )" + Box("upright", {-2.5f, 0.8f}, {1.5f, 1}, "#ff000080") +
                  R"(,
    {"name": "small", "position": [2.5, 0.8], "rotation": 20, "components": [{"type": "ShapeRenderer",
      "shape": "box", "size": [0.4, 0.4], "fill_color": "#ff000080"}]},
    {"name": "turned", "position": [0, 0.8], "rotation": 20, "components": [{"type": "ShapeRenderer",
      "shape": "box", "size": [1.5, 1], "fill_color": "#ff000080"}]},
    {"name": "clipped", "components": [{"type": "ScreenBox", "position": [20, 70], "size": [60, 20],
      "color": [1, 0, 0, 0.5], "clip": [20, 70, 30, 20]}]}]})");
  Draw(r);
  const Rgb blended{128, 0, 127}, background{0, 0, 255};
  struct Case {
    int x, y;
    Rgb want;
    const char* what;
  };
  // The world shapes are sampled at their centres: (-2.5, 0.8) is pixel (37.5, 30) and (2.5, 0.8)
  // is (162.5, 30). The screen box spans x 20 to 80 but its clip ends at 50, so 30 is blended and
  // 70 is not.
  const Case cases[] = {
      {37, 30, blended, "one rectangle"},       {100, 30, blended, "rows of a turned shape"},
      {162, 30, blended, "a small shape"},      {30, 80, blended, "a screen box inside its clip"},
      {70, 80, background, "outside the clip"}, {100, 5, background, "beside the shapes"},
  };
  for (const auto& c : cases) {
    const Rgb got = At(c.x, c.y);
    EXPECT_TRUE(Near(got, c.want)) << c.what << ": got " << got.r << "," << got.g << "," << got.b;
  }
}

// Pictures of the texts rasterised whole are kept first; then the label is changed every frame, so
// that the same texts are built from glyphs, and the two are compared pixel by pixel. The last
// part checks that such a text becomes free once its glyphs are known.
TEST_F(RenderTest, ATextThatKeepsChangingIsPutTogetherFromGlyphsAsItWouldBeRasterisedWhole) {
  auto& r = Start(R"({"objects": [{"name": "label", "components": [{"type": "Label", "text": "10.000"}]}]})",
                  200, 50);
  auto* label = FindComponent<Label>();
  // Digits as a timer shows them, letters the font kerns, and letters that overhang their advance or
  // reach back before the pen.
  const std::string texts[] = {"10.000", "0:59.99", "AVAT", "To", "Wo.j", "jump!"};
  std::vector<std::vector<uint8_t>> whole;
  for (const auto& text : texts) {
    label->text = text;
    for (int i = 0; i < 40; ++i) Draw(r);  // changed rarely: rasterised whole
    whole.push_back(pixels_);
  }
  const int rasterised_whole = r.TextRasterisations();
  // One rasterisation a text shows that the first pass used whole textures; glyphs would have
  // raised the count further.
  EXPECT_EQ(rasterised_whole, static_cast<int>(std::size(texts)));
  // Three changes in consecutive frames move the label over to glyphs before the comparison
  // starts.
  for (int i = 0; i < 3; ++i) {
    label->text = std::to_string(i);
    Draw(r);
  }
  for (size_t t = 0; t < std::size(texts); ++t) {
    label->text = texts[t];
    Draw(r);
    int differing = 0, lit = 0;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
      // The red channel is enough to count lit pixels, as the label is white.
      lit += whole[t][i] > 64;
      for (int k = 0; k < 3; ++k)
        if (std::abs(pixels_[i + k] - whole[t][i + k]) > 24) {
          // Counts a pixel once, however many of its channels differ.
          ++differing;
          break;
        }
    }
    EXPECT_GT(lit, 50) << texts[t];
    // Allows one pixel in a hundred to differ. The division is whole: with 250 lit pixels, 2 may
    // differ.
    EXPECT_LE(differing, lit / 100) << texts[t] << ": " << differing << " of " << lit << " pixels differ";
  }
  // Once every digit, point and colon has been drawn, a timer running on costs no rasterisation and no
  // allocation.
  label->text = "0123456789.:";
  Draw(r);
  // Taken after the twelve characters a timer needs have been drawn, so a later rise would mean a
  // glyph was made again.
  const int warmed = r.TextRasterisations();
  testing_support::AllocationCounter counter;
  for (int frame = 0; frame < 120; ++frame) {
    char timer[16];
    // The seconds are padded to six places, so the text keeps one length: frame 0 gives 0:00.000
    // and frame 119 gives 1:01.984, eight characters that fit the buffer with their ending zero.
    std::snprintf(timer, sizeof timer, "%d:%06.3f", frame / 60, frame * 0.01667);
    label->text = timer;
    // Calls DrawFrame rather than Draw, so reading back the pixels is not counted.
    r.DrawFrame();
  }
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(r.TextRasterisations(), warmed);
  EXPECT_GT(warmed, rasterised_whole) << "glyphs are rasterised, once each";
}

// Works on the backend and the text cache directly, without a scene, to compare pen positions and
// widths in pixels. At two sizes it checks that kerning is applied between glyphs and that the
// line ends up as wide as the backend's own rendering of the pair.
TEST(TextLayout, AKernedPairIsPutCloserThanItsAdvancesAndMeasuresAsTheLineRasterisedWhole) {
  const std::unique_ptr<RenderBackend> backend = CreateSurfaceBackend();
  backend->BeginFrame(64, 64, {0, 0, 0, 1});
  TextTextureCache cache(*backend);
  const Color white{1, 1, 1, 1};
  for (const int pixels : {28, 56})
    for (const std::string pair : {"AV", "To"}) {
      SCOPED_TRACE(pair + " at " + std::to_string(pixels) + " px");
      // The plain sum of both advances is the width the pair would have without kerning, the bound
      // that the laid-out line must stay under.
      const int first_advance = backend->RenderGlyph(pair[0], pixels, white).advance;
      const int advances = first_advance + backend->RenderGlyph(pair[1], pixels, white).advance;
      const int kerning = backend->Kerning(pair[0], pair[1], pixels);
      EXPECT_LT(kerning, 0) << "the font kerns the pair";
      // Changed twice in a row: the text is put together from glyphs from then on.
      TextCache owner;
      DrawItem item;
      item.kind = DrawItem::Kind::kText;
      item.text_cache = &owner;
      TextTextureCache::Look look;
      // Three different texts in three frames, each closed by EndFrame, give the two changes. The
      // owner is new for every pair and size, so no history carries over from the one before.
      for (const std::string& text : {std::string("1"), std::string("2"), pair}) {
        item.text = text;
        look = cache.Prepare(item, pixels, 0);
        cache.EndFrame();
      }
      // Stops here if the text was rasterised whole, as the glyph list read below would then not
      // describe this pair.
      ASSERT_TRUE(look.from_glyphs);
      ASSERT_EQ(cache.Glyphs().size(), 2u);
      // Kerning is negative, so the second pen lies before the first advance: an advance of 20
      // with a kerning of -2 would put it at 18.
      EXPECT_EQ(cache.Glyphs()[1].pen, first_advance + kerning);
      EXPECT_LT(look.width, advances);
      const TextureInfo whole = backend->RenderText(pair, pixels, 0, TextAlign::kStart, white);
      EXPECT_NEAR(look.width, whole.width, 1) << "as wide as the pair rasterised whole";
      // This texture was asked for directly from the backend and is not held by the cache, so the
      // test frees it.
      backend->FreeTexture(whole.id);
    }
  // Empties the cache while the backend that made its textures still exists.
  cache.Drop();
}

// All pairs share one scene. They stand 2.5 units apart and are 1.5 wide, so no pair touches its
// neighbour, and the six fit between x -8 and 4.5 in a view that reaches about 8.9 to either side.
TEST_F(RenderTest, LaterSortedItemsCoverEarlierOnes) {
  // Each case is a pair of overlapping boxes, the first written first; the pixel shows the winner.
  struct Case {
    std::string first, second;  // extra fields of each box
    bool first_wins;
    const char* why;
  };
  // Layers are compared first, then the order within a layer, then the order of submission. The
  // unknown layer case gives its box order 1, so it wins over order 0 only if the name falls back
  // to the same layer.
  const std::vector<Case> cases = {
      {"", "", false, "same key: submission order"},
      {R"(, "sorting_order": 1)", "", true, "higher sorting order"},
      {R"(, "sorting_layer": "Foreground")", R"(, "sorting_order": 50)", true,
       "a later layer beats any order"},
      {R"(, "sorting_layer": "Background", "sorting_order": 50)", "", false, "Background before Default"},
      {R"(, "sorting_layer": "Nonsense", "sorting_order": 1)", "", true, "an unknown layer is Default"},
      {R"(, "sorting_layer": "UI")", R"(, "sorting_layer": "Foreground")", true, "UI is the last layer"},
  };
  std::string objects =
      R"({"name": "cam", "components": [{"type": "Camera", "orthographic_size": 5, "background": "#000000"}]})";
  for (size_t i = 0; i < cases.size(); ++i) {
    const Vec2 at{-8.0f + 2.5f * i, 2};
    objects += "," + Box("a" + std::to_string(i), at, {1.5f, 1.5f}, "#ff0000", cases[i].first);
    objects += "," + Box("b" + std::to_string(i), at, {1.5f, 1.5f}, "#00ff00", cases[i].second);
  }
  // A screen-space box on the earliest layer still covers a world box on the last one.
  objects += "," + Box("world_front", {-8, -2}, {1.5f, 1.5f}, "#ff0000", R"(, "sorting_layer": "UI")");
  objects +=
      R"(, {"name": "screen", "components": [{"type": "ScreenBox", "position": [54, 494], "size": [20, 20],
                   "color": "#00ff00", "sorting_layer": "Background"}]})";
  auto& r = Start(R"({"objects": [)" + objects + "]}", 1280, 720);
  Draw(r);
  for (size_t i = 0; i < cases.size(); ++i) {
    // Uses the same position formula as the boxes above; the two have to be changed together.
    const Vec2 p = r.CurrentView().ToScreen({-8.0f + 2.5f * i, 2});
    const Rgb got = At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(Near(got, cases[i].first_wins ? Rgb{255, 0, 0} : Rgb{0, 255, 0})) << cases[i].why;
  }
  // At 72 pixels a unit, (-8, -2) is 640 - 576 = 64 across and 360 + 144 = 504 down, the centre of
  // the 20 pixel screen box. The world box reaches 54 pixels from there, so (30, 470) still lies
  // on it but clear of the screen box.
  const Vec2 w = r.CurrentView().ToScreen({-8, -2});
  ASSERT_NEAR(w.x, 64, 1) << "the screen box lies on the world box";
  ASSERT_NEAR(w.y, 504, 1);
  EXPECT_TRUE(Near(At(64, 504), {0, 255, 0})) << "screen space is drawn after the world";
  EXPECT_TRUE(Near(At(30, 470), {255, 0, 0})) << "the world box around it";
  EXPECT_TRUE(Log::Contains("unknown sorting layer 'Nonsense'"));
}

TEST_F(RenderTest, TextIsRasterisedOnceWhileItStaysTheSame) {
  auto& r =
      Start(R"({"objects": [{"name": "label", "components": [{"type": "Label", "text": "Sparks 3/5"}]}]})",
            200, 50);
  // Counts pixels close to the wanted colour. Soft glyph edges, mixed with the background, fall
  // outside the tolerance of 8.
  auto lit = [&](Rgb want) {
    int count = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) count += Near(At(x, y), want, 8);
    return count;
  };
  for (int i = 0; i < 3; ++i) Draw(r);
  EXPECT_EQ(r.TextRasterisations(), 1);
  EXPECT_GT(lit({255, 255, 255}), 100) << "the text is drawn";
  auto* label = FindComponent<Label>();
  label->color = {1, 0, 0, 1};
  Draw(r);
  EXPECT_EQ(r.TextRasterisations(), 1) << "a colour change only tints the same texture";
  EXPECT_GT(lit({255, 0, 0}), 100);
  // No white left shows that the red text replaced the white one and was not drawn over it.
  EXPECT_EQ(lit({255, 255, 255}), 0);
  label->text = "Sparks 4/5";
  Draw(r);
  // The second draw shows that the new texture is kept: had it been made again, the count would be
  // 3.
  Draw(r);
  EXPECT_EQ(r.TextRasterisations(), 2) << "a new text is rasterised once";
}

// A tinted white texture serves any colour without new work, while one rasterised in its colour is
// made after that colour has stayed for a while. The frame counts below sit on either side of that
// change, so they depend on how long the cache waits.
TEST_F(RenderTest, ATextThatKeepsItsColourIsRasterisedInItOnceAndAChangingColourCostsNothing) {
  auto& r =
      Start(R"({"objects": [{"name": "label", "components": [{"type": "Label", "text": "Sparks 3/5"}]}]})",
            200, 50);
  auto* label = FindComponent<Label>();
  // Red is set before the first draw, yet the first texture is white and tinted, as the cache
  // cannot know yet that the colour will stay.
  label->color = {1, 0, 0, 1};
  for (int i = 0; i < 59; ++i) Draw(r);
  EXPECT_EQ(r.TextRasterisations(), 1) << "white, tinted red, while the colour may still change";
  for (int i = 0; i < 3; ++i) Draw(r);
  EXPECT_EQ(r.TextRasterisations(), 2) << "in red once the colour has stayed";
  int red = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) red += Near(At(x, y), {255, 0, 0}, 8);
  EXPECT_GT(red, 100);
  // The blue channel flips between 0 and 1, so the colour differs from the frame before from the
  // second draw on. Over 120 draws the count rises by one, for the return to white.
  for (int i = 0; i < 120; ++i) {
    label->color = {1, 0, static_cast<float>(i % 2), 1};
    Draw(r);
  }
  EXPECT_EQ(r.TextRasterisations(), 3) << "white again, and tinted while the colour keeps changing";
}

TEST_F(RenderTest, OpaqueArtIsCopiedWithoutBlendingYetStillFadesAndTranslucentArtBlends) {
  // Opaque images lose their alpha channel and are copied without blending; a faded one must still
  // let the background through, and an image with translucent pixels must keep blending them.
  assets_.Write("sprites/solid.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
    <rect x="0" y="0" width="20" height="20" fill="#ff0000"/></svg>)");
  assets_.Write("sprites/glass.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
    <rect x="0" y="0" width="20" height="20" fill="#ff0000" fill-opacity="0.5"/></svg>)");
  // Half red over blue arises in two ways here: from the item's colour with an opaque image, and
  // from the image's own alpha with a plain colour. Both must give about (128, 0, 127), so
  // skipping the blend has to depend on the image and on the colour.
  auto& r = Start(R"({"objects": [
    {"name": "cam", "components": [{"type": "Camera", "background": "#0000ff"}]},
    {"name": "solid", "components": [{"type": "ScreenBox", "position": [10, 10], "size": [20, 20], "sprite": "sprites/solid"}]},
    {"name": "faded", "components": [{"type": "ScreenBox", "position": [40, 10], "size": [20, 20], "sprite": "sprites/solid",
      "color": [1, 1, 1, 0.5]}]},
    {"name": "glass", "components": [{"type": "ScreenBox", "position": [70, 10], "size": [20, 20], "sprite": "sprites/glass"}]},
    {"name": "stretched", "components": [{"type": "ScreenBox", "position": [100, 10], "size": [60, 20], "sprite": "sprites/solid"}]}]})");
  Draw(r);
  EXPECT_TRUE(Near(At(20, 20), {255, 0, 0}));
  EXPECT_TRUE(Near(At(50, 20), {128, 0, 127}, 4)) << "half red over blue";
  EXPECT_TRUE(Near(At(80, 20), {128, 0, 127}, 4)) << "the image's own half alpha";
  EXPECT_TRUE(Near(At(150, 20), {255, 0, 0})) << "scaled, still opaque";
  // The stretched box spans x 100 to 160, so 165 is just past its right edge.
  EXPECT_TRUE(Near(At(165, 20), {0, 0, 255})) << "and no larger than asked";
}

// Leaves half a step of time over and checks that drawing uses the pose halfway between the last
// two steps, that a child is shifted along with its body, and that a body moved by hand is not
// smeared across its jump.
TEST_F(RenderTest, MovingBodiesAreDrawnBetweenTheirLastTwoSteps) {
  auto& r = Start(R"({"objects": [
    {"name": "ball", "position": [0, 5], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5},
      {"type": "ShapeRenderer", "shape": "circle", "radius": 0.5}],
     "children": [{"name": "mark", "position": [0.25, 0], "components": [{"type": "ShapeRenderer", "shape": "circle", "radius": 0.1}]}]},
    {"name": "crate", "position": [4, 5], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"},
      {"type": "ShapeRenderer", "shape": "circle", "radius": 0.5}]}]})");
  Frames(10, 0.02f);
  Frames(1, 0.03f);  // one step and half a step left over
  // The later checks take 0.5 as given, so the test stops if the frame times do not leave half a
  // step.
  ASSERT_NEAR(Time::InterpolationAlpha(), 0.5f, 1e-3f);
  auto* crate = Find("crate");
  crate->SetPosition({-4, 5});  // moved by hand; its next step starts far from its last
  // The half step left over, 0.01, plus 0.02 makes 0.03: one more step, and 0.01 left again.
  // Halfway between the crate's old x 4 and new x -4 would be 0, far from where it must be drawn.
  Frames(1, 0.02f);
  ASSERT_NEAR(Time::InterpolationAlpha(), 0.5f, 1e-3f);

  const auto& items = r.Collect().Items();
  // The checks below go by index: ball, its child mark, then crate, in the order of the scene.
  ASSERT_EQ(items.size(), 3u);
  const auto* body = Find("ball")->GetComponent<Rigidbody2D>();
  const Vec2 now = body->Position();
  const Vec2 drawn = body->InterpolatedPosition(0.5f);
  // Makes sure the two poses differ, or the comparison would pass without interpolation.
  ASSERT_GT((now - drawn).Length(), 0.01f) << "the ball is falling";
  EXPECT_NEAR(items[0].points[0].x, drawn.x, 1e-5f);
  EXPECT_NEAR(items[0].points[0].y, drawn.y, 1e-5f);
  // The child has no body of its own, so its expected place is its current one shifted by the
  // parent's offset from the step pose to the drawn pose.
  const Vec2 mark = Find("ball/mark")->Position().xy() + (drawn - now);
  EXPECT_NEAR(items[1].points[0].x, mark.x, 1e-5f) << "children move with their body";
  EXPECT_NEAR(items[1].points[0].y, mark.y, 1e-5f);
  EXPECT_NEAR(items[2].points[0].x, crate->Position().x, 1e-5f) << "a teleported body is drawn where it is";
  EXPECT_NEAR(items[2].points[0].y, crate->Position().y, 1e-5f);
}

TEST_F(RenderTest, FollowCameraEasesIntoItsDeadZoneAndSnaps) {
  Start(R"({"objects": [{"name": "target", "position": [10, 0]},
    {"name": "rig", "components": [{"type": "Camera"},
      {"type": "FollowCamera", "follow": "target", "offset": [0, 1], "damping": 0.5, "dead_zone": [0.5, 0.4]}]}]})");
  // The camera starts at (0, 0) and the ideal centre is the target less the offset, (10, -1). It
  // comes from the left and from above, so it stops at 10 - 0.5 = 9.5 and -1 + 0.4 = -0.6.
  auto* rig = Find("rig");
  Frames(1);
  const float first = rig->Position().x;
  EXPECT_GT(first, 0.1f);
  EXPECT_LT(first, 9.5f) << "damped: one frame closes only part of the gap";
  Frames(180);
  // The target (10, 0) should sit at +1 above the centre, allowed 0.5 and 0.4 of slack: the view
  // stops at the dead zone's edge.
  EXPECT_NEAR(rig->Position().x, 9.5f, 1e-3f);
  EXPECT_NEAR(rig->Position().y, -0.6f, 1e-3f);
  const Vec3 settled = rig->Position();
  // The ideal centre becomes (9.8, -0.9), 0.3 away from the settled view on both axes and so
  // within the slack of 0.5 and 0.4.
  Find("target")->SetPosition({9.8f, 0.1f});
  Frames(1);
  // Compared exactly, so even a tiny drift inside the dead zone fails.
  EXPECT_EQ(rig->Position(), settled) << "inside the dead zone the view keeps still";
  // Snapping ignores both damping and dead zone: the view goes straight to (9.8, 0.1 - 1).
  rig->GetComponent<FollowCamera>()->SnapToTarget();
  EXPECT_NEAR(rig->Position().x, 9.8f, 1e-5f);
  EXPECT_NEAR(rig->Position().y, -0.9f, 1e-5f);
}

TEST(DrawListDeathTest, ATextWithoutItsCacheStopsTheProgram) {
  DrawList list;
  // The pattern is matched against the message the dying program prints, so rewording that check
  // breaks this test.
  EXPECT_DEATH(
      list.Text("lost", {0, 0, 50, 20}, 12, {1, 1, 1, 1}, TextAlign::kStart, TextAlign::kStart, nullptr),
      "check failed: cache");
}

// The triangles' areas must add up to the polygon's. A gap makes the sum too small and an overlap
// or a triangle across a notch makes it too large; the ell, for example, must give 2 + 1 = 3.
TEST(Triangulate, TrianglesCoverThePolygonExactlyInEitherWinding) {
  auto area = [](const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
      a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    // The sign of the sum depends on the winding, so it is dropped, and clockwise shapes and
    // triangles measure the same.
    return std::abs(a) / 2;
  };
  std::vector<Vec2> star;
  // Ten points 36 degrees apart, alternately at radius 1 and 0.4, give a star with five inward
  // corners.
  for (int i = 0; i < 10; ++i) star.push_back(Rotate({i % 2 ? 0.4f : 1.0f, 0}, 36.0f * i));
  const std::vector<std::vector<Vec2>> shapes = {
      {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},  // an ell
      {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}},  // the same, clockwise
      star,
      {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}},          // collinear points on the edges
      {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},  // a U
  };
  std::vector<int> ring, tris;
  for (const auto& shape : shapes) {
    // Emptied before each call, so that triangles of the previous shape are not measured against
    // this one.
    tris.clear();
    EXPECT_TRUE(Triangulate(shape.data(), static_cast<int>(shape.size()), 0, ring, tris));
    ASSERT_EQ(tris.size() % 3, 0u);
    double covered = 0;
    // The result is a flat list of indexes into the shape, three to a triangle.
    for (size_t t = 0; t < tris.size(); t += 3)
      covered += area({shape[tris[t]], shape[tris[t + 1]], shape[tris[t + 2]]});
    EXPECT_NEAR(covered, area(shape), 1e-4) << "shape of " << shape.size() << " points";
  }
  const std::vector<Vec2> bow = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};  // self-intersecting
  tris.clear();
  Triangulate(bow.data(), 4, 0, ring, tris);
  EXPECT_GT(tris.size(), 0u) << "a broken outline still ends, and draws something";
  // Four points make at most two triangles, six indexes, even when the outline crosses itself.
  EXPECT_LE(tris.size(), 6u);
}

// The scene holds the kinds of drawing that could need memory each frame: an outlined box, a
// concave polygon, a polyline, a moving body with a circle and a sprite, and a label. A new kind
// of item belongs here too.
TEST_F(RenderTest, ASteadyFrameAllocatesNothing) {
  assets_.Write(
      "sprites/dot.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" r="4" fill="#fff"/></svg>)");
  auto& r = Start(R"({"objects": [{"name": "cam", "components": [{"type": "Camera"}]},
    )" + Box("box", {0, 0}, {1, 1}, "#ff0000", R"(, "outline_color": "#ffffff", "outline_width": 0.1)") +
                  R"(,
    {"name": "ell", "components": [{"type": "ShapeRenderer", "shape": "polygon", "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]}]},
    {"name": "line", "components": [{"type": "ShapeRenderer", "shape": "polyline", "points": [[0, 0], [1, 1], [2, 0]]}]},
    {"name": "ball", "position": [0, 3], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"},
      {"type": "ShapeRenderer", "shape": "circle", "outline_color": "#000000", "outline_width": 0.05},
      {"type": "SpriteRenderer", "sprite": "sprites/dot"}]},
    {"name": "label", "components": [{"type": "Label"}]}]})");
  // The first rounds may allocate, as textures are made and buffers grow to the size this scene
  // needs.
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    r.DrawFrame();
  }
  testing_support::AllocationCounter counter;
  // No Frames call in between, so the count covers drawing alone and not physics or scripts.
  for (int i = 0; i < 5; ++i) r.DrawFrame();
  EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
