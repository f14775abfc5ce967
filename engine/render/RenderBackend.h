// The seam between the renderer and a pixel target: the SDL window renderer and the headless surface
// renderer both implement it (engine/platform/sdl, engine/platform/headless). The renderer hands it
// screen-space pixel rows, upright and turned rectangles and triangles; the back end owns textures, which
// it makes from image files, texts and single glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

/// The longest side the renderer asks a texture to have (a sprite's, a text's wrap width): an absurd
/// size would otherwise ask for gigabytes.
constexpr float kMaxTextureSide = 4096;

/// One vertex in screen pixels with a straight-alpha colour and texture coordinates (0..1).
struct RenderVertex {
  float x = 0, y = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

/// A texture made by the back end; `id` -1 when it could not be made.
struct TextureInfo {
  int id = -1;
  int width = 0, height = 0;
};

/// One character rasterised alone, one line of the font high, and where it goes on a line: its texture's
/// left edge lies `left` pixels from the pen (negative for a glyph reaching back), and the pen then moves
/// on by `advance`, as whole-string rendering lays the line out.
struct GlyphInfo {
  TextureInfo texture;
  int left = 0;
  int advance = 0;
  int right = 0;  // how far past the pen the glyph's ink reaches
};

/// One picture placed in a layer as DrawRect would place it.
struct LayerStamp {
  int texture = -1;
  Rect rect;
  Rect uv{0, 0, 1, 1};
  bool flip_x = false, flip_y = false;
  RenderVertex colour;
};

/// A composed layer: its texture and where its top-left corner goes on the screen (whole pixels).
struct LayerPicture {
  TextureInfo texture;
  float x = 0, y = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// Starts a frame of `width`×`height` pixels (a surface follows the size, a window has its own) and
  /// clears it. Returns the size actually drawn to.
  virtual Vec2 BeginFrame(int width, int height, Color clear) = 0;
  /// The size BeginFrame(width, height, ...) would draw at, without starting a frame.
  virtual Vec2 OutputSize(int width, int height) {
    return {static_cast<float>(width), static_cast<float>(height)};
  }
  /// Whether the target keeps the picture last presented until something draws over it (a software
  /// surface, a page canvas that preserves its drawing): then a frame may redraw only its changed parts.
  virtual bool KeepsPicture() const { return false; }
  /// Instead of BeginFrame, where the picture is kept: starts redrawing `part` (pixels) of the target,
  /// cleared and clipped to it (a later SetClip must stay within it); the rest keeps the last frame. A
  /// frame may begin several parts in turn before its Present. By default (a back end that keeps
  /// nothing) the whole target is cleared.
  virtual Vec2 BeginPart(int width, int height, Color clear, const Rect& part) {
    const Vec2 size = BeginFrame(width, height, clear);
    SetClip(&part);
    return size;
  }
  /// Clips the triangles drawn next to `clip` (pixels); nullptr clips to the whole target.
  virtual void SetClip(const Rect* clip) = 0;
  /// Draws indexed triangles, textured by `texture` (-1: untextured), alpha-blended in order.
  virtual void DrawTriangles(int texture, const RenderVertex* vertices, int vertex_count, const int* indices,
                             int index_count) = 0;
  /// Draws an upright rectangle (pixels), textured by `texture` (-1: a plain fill) from the texture's
  /// `uv` part, mirrored as asked, tinted by `colour`. Upright rectangles are common (panels, texts,
  /// sprites) and a plain fill or blit is far cheaper than rasterising two triangles.
  virtual void DrawRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                        const RenderVertex& colour) = 0;
  /// DrawRect with the rectangle turned clockwise on the screen by `degrees` about its centre (a rotated
  /// sprite): SDL's software renderer rasterises textured triangles many times slower than it copies a
  /// picture turned beforehand.
  virtual void DrawTurnedRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                              float degrees, const RenderVertex& colour) = 0;
  /// Plain upright rectangles (pixels) in one colour, in one call: the rows of a filled or outlined
  /// shape, where a call per row would cost more than filling the row.
  virtual void FillRects(const Rect* rects, int count, const RenderVertex& colour) = 0;
  /// Blends the stamps, in order, into one translucent texture, so that drawing it with DrawRect at
  /// `out.x, out.y` gives what drawing each stamp would, but for rounding. False (nothing made) when
  /// the back end cannot, or for a stamp it would not draw one to one; the caller then draws each.
  virtual bool ComposeLayer(const LayerStamp* stamps, int count, LayerPicture& out) {
    (void)stamps, (void)count, (void)out;
    return false;
  }
  /// Shows the finished frame (window); nothing for a surface.
  virtual void Present() = 0;
  /// Writes the frame drawn so far as a PNG.
  virtual bool SavePng(const std::string& path) = 0;
  /// The frame drawn so far, as RGBA bytes row by row.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

  /// The pixel size an image file has at scale 1 (an SVG's width and height); false when unreadable.
  virtual bool ImageSize(const std::string& file, int& width, int& height) = 0;
  /// A texture from an image file; an SVG is rasterised at `scale` times its own size, other
  /// formats ignore `scale`.
  virtual TextureInfo LoadImage(const std::string& file, float scale) = 0;
  /// Text rasterised at `pixel_size` in the red, green and blue of `colour`, wrapped at `wrap_width`
  /// pixels (0: only at newlines), lines aligned by `align`. Alpha (and any further tint) is applied when
  /// drawing; a text drawn in its own colour needs no tint, which software blits much faster.
  virtual TextureInfo RenderText(std::string_view utf8, int pixel_size, int wrap_width, TextAlign align,
                                 Color colour) = 0;
  /// One character (a Unicode code point) as RenderText would draw it within a line; an empty texture
  /// when there is no font. Texts that change every frame are put together from these.
  virtual GlyphInfo RenderGlyph(uint32_t code_point, int pixel_size, Color colour) = 0;
  /// The font's kerning of `next` after `previous` at `pixel_size`: pixels added to the pen's advance
  /// between them (negative draws them closer, as "AV"); 0 without a font.
  virtual int Kerning(uint32_t previous, uint32_t next, int pixel_size) {
    (void)previous, (void)next, (void)pixel_size;
    return 0;
  }
  virtual void FreeTexture(int id) = 0;
  /// Changes whenever every texture was lost (a surface recreated at a new size).
  virtual int TextureGeneration() const { return 0; }
};

}  // namespace engine
