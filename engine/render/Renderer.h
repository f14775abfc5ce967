// The renderer: at frame step 7 it collects what every active component draws (scene roots, then the
// persistent roots, depth-first), shifts world items of moving bodies to their interpolated pose, sorts,
// turns items into screen-space pixel rows (filled shapes and outlines), rectangles (sprites upright or
// turned, texts) and, for the odd shape far out, triangles, and hands them to its back end. It owns the
// texture caches: sprites by resource path (SVGs rasterised at the scale they are shown at), texts per
// TextCache, and glyphs per size for texts that keep changing.
//
// A window renderer draws every frame. A headless renderer draws only when asked (a screenshot, a test,
// a benchmark), so simulation runs without pictures cost nothing.
#pragma once

#include <array>
#include <bitset>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpanRasteriser.h"
#include "engine/render/SpriteTextureCache.h"

namespace engine {

class Camera;
class SceneObject;
struct TypeInfo;

/// How world units map to pixels for one frame: the first active camera, or a default view at 0, 0.
struct View {
  Vec2 centre;
  float pixels_per_unit = 72;
  Vec2 screen{1280, 720};
  Color background;
  Vec2 ToScreen(Vec2 world) const {
    return {screen.x / 2 + (world.x - centre.x) * pixels_per_unit,
            screen.y / 2 - (world.y - centre.y) * pixels_per_unit};
  }
};

class Renderer : public RuntimeSystem, public SpriteSource {
 public:
  /// `draw_every_frame`: true for a window; a headless renderer draws only in DrawFrame and Screenshot.
  Renderer(Runtime& runtime, std::unique_ptr<RenderBackend> backend, bool draw_every_frame);
  ~Renderer() override;

  /// Frame step 7: draws and presents the frame (window renderers only).
  void Render() override;
  void SceneUnloading() override;

  /// Collects, sorts and draws the current state of the scene into the back end, without presenting.
  void DrawFrame();
  /// Draws the current state and writes it as a PNG; false (and a log line) when it cannot be written.
  bool Screenshot(const std::string& path);
  /// The last frame drawn, as RGBA bytes.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return backend_->ReadPixels(rgba, width, height);
  }

  /// Fills the draw list with this frame's items (unsorted, interpolation applied); used by DrawFrame.
  const DrawList& Collect();
  /// The view used by the last Collect.
  const View& CurrentView() const { return view_; }

  /// How many times a text was rasterised, and sprite textures made, since the renderer started.
  int TextRasterisations() const { return text_rasterisations_; }
  int SpriteTexturesMade() const { return sprites_.TexturesMade(); }

  Vec2 SpritePixelSize(const SpriteRef& sprite) override;

 private:
  struct TextSlot {
    const TextCache* owner = nullptr;
    std::string text;
    int pixel_size = 0;
    int wrap_width = 0;
    TextAlign align = TextAlign::kCenter;
    Color colour{1, 1, 1, 1};  // rasterised in this colour (alpha aside); white is tinted when drawn
    Color seen{1, 1, 1, 1};    // the text's colour lately, and since which frame
    int64_t seen_since = 0;
    TextureInfo texture;  // none while the text is put together from glyphs
    int64_t last_used = 0;
    int64_t changed_at = std::numeric_limits<int64_t>::min() / 2;  // the frame the text last changed
    bool changing = false;  // changed again soon after a change: drawn from glyphs
  };
  // Glyphs of one size and colour, rasterised as first drawn.
  struct GlyphSet {
    int pixel_size = 0;
    Color colour;
    std::array<GlyphInfo, 128> ascii;
    std::bitset<128> ascii_made;
    std::map<uint32_t, GlyphInfo> others;
    int64_t last_used = 0;
  };
  struct PlacedGlyph {
    const GlyphInfo* glyph;
    float pen;  // from the line's start
  };

  void Walk(const SceneObject& object, Vec2 offset);
  void Offset(size_t first, Vec2 offset);
  void Sort();
  void Draw();
  void Emit(const DrawItem& item);
  void Flush();
  void FlushTriangles();
  void UseTexture(int texture);
  void FillPolygon(const Vec2* points, int count, Color color);
  void Stroke(const Vec2* points, int count, bool closed, float width, Color color);
  void EmitQuad(const DrawItem& item);
  void EmitText(const DrawItem& item);
  /// Fills placed_ with the glyphs of a one-line text and gives the extent a whole-string rasterisation
  /// would have (`left`: where it starts, from the pen's start); false for a line break or a missing glyph.
  bool LayOutGlyphs(std::string_view utf8, int pixel_size, Color colour, float& left, float& width,
                    float& height);
  void DropTextures();
  void EvictTexts();
  void FreeGlyphs(const GlyphSet& set);
  Vec2 ToPixels(const DrawItem& item, Vec2 p) const {
    return item.space == DrawSpace::kWorld ? view_.ToScreen(p) : p;
  }
  float UnitsToPixels(const DrawItem& item) const {
    return item.space == DrawSpace::kWorld ? view_.pixels_per_unit : 1.0f;
  }

  Runtime& runtime_;
  std::unique_ptr<RenderBackend> backend_;
  bool draw_every_frame_;
  const TypeInfo* camera_type_ = nullptr;
  const TypeInfo* body_type_ = nullptr;

  DrawList list_;
  std::vector<uint32_t> order_;
  const Camera* camera_ = nullptr;
  View view_;

  // Batching: consecutive triangles of one texture and clip go to the back end together.
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
  int batch_texture_ = -1;
  bool batch_clipped_ = false;
  Rect batch_clip_;
  SpanRasteriser spans_;  // filled shapes and outlines, as pixel rows
  std::vector<int> ring_;
  std::vector<Vec2> scratch_;
  std::vector<Vec2> rim_;

  SpriteTextureCache sprites_;
  std::vector<TextSlot> texts_;
  std::vector<int> free_texts_;
  std::vector<GlyphSet> glyph_sets_;
  std::vector<PlacedGlyph> placed_;
  int texture_generation_ = 0;
  int64_t frames_drawn_ = 0;
  int text_rasterisations_ = 0;
};

}  // namespace engine
