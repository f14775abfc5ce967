// A window's back end that draws and presents a frame only when it differs from the frame on the
// screen. Draw calls are recorded; at Present they are compared with the last frame shown (and the
// textures with their state then), and only a changed frame is replayed to the real back end and
// presented. A menu that sits still then costs its logic and a comparison, not a software-rasterised
// frame sixty times a second. Where the real back end keeps its picture, a frame that differs only in
// some draws (a few small things moving over a still screen) is replayed clipped to the boxes those
// draws covered before and cover now, which fills a few thousand pixels instead of the whole target.
// Texture calls go straight through; reading pixels replays the frame first.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class SkippingBackend final : public RenderBackend {
 public:
  explicit SkippingBackend(std::unique_ptr<RenderBackend> inner);

  Vec2 BeginFrame(int width, int height, Color clear) override;
  void SetClip(const Rect* clip) override;
  void DrawTriangles(int texture, const RenderVertex* vertices, int vertex_count, const int* indices,
                     int index_count) override;
  void DrawRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                const RenderVertex& colour) override;
  void DrawTurnedRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y, float degrees,
                      const RenderVertex& colour) override;
  void FillRects(const Rect* rects, int count, const RenderVertex& colour) override;
  bool ComposeLayer(const LayerStamp* stamps, int count, LayerPicture& out) override;
  /// Draws and shows the frame unless it is the one already shown.
  void Present() override;
  bool SavePng(const std::string& path) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  bool ImageSize(const std::string& file, int& width, int& height) override;
  TextureInfo LoadImage(const std::string& file, float scale) override;
  TextureInfo RenderText(std::string_view utf8, int pixel_size, int wrap_width, TextAlign align,
                         Color colour) override;
  GlyphInfo RenderGlyph(uint32_t code_point, int pixel_size, Color colour) override;
  int Kerning(uint32_t previous, uint32_t next, int pixel_size) override;
  void FreeTexture(int id) override;
  int TextureGeneration() const override { return inner_->TextureGeneration(); }

  /// The next Present draws and shows the frame even when unchanged (the window was exposed, resized
  /// or restored, and its old picture may be gone).
  void ForceRedraw() { force_redraw_ = true; }
  /// The last Present showed nothing new, so it did not wait for the display either.
  bool SkippedLastPresent() const { return skipped_; }
  /// The parts the last Present redrew; empty when it drew the whole frame or nothing.
  const std::vector<Rect>& LastParts() const { return parts_; }

 private:
  enum class Op : uint8_t { kBegin, kClip, kNoClip, kTriangles, kRect, kTurnedRect, kFillRects };
  // Plain values only, so that frames compare member by member.
  struct Command {
    Op op = Op::kBegin;
    int texture = -1;
    float x = 0, y = 0, w = 0, h = 0;    // begin: size asked and clear colour in r, g, b, a below
    float u = 0, v = 0, uw = 0, vh = 0;  // rect: texture part
    float degrees = 0;                   // turned rect
    float r = 0, g = 0, b = 0, a = 0;    // begin: the clear colour
    bool flip_x = false, flip_y = false;
    uint8_t cr = 0, cg = 0, cb = 0, ca = 0;  // rect: the tint; fill rects: the colour
    int first = 0, count = 0;                // triangles: vertices; fill rects: rects
    int first_index = 0, index_count = 0;    // triangles: indices
    bool operator==(const Command&) const = default;
  };
  struct Frame {
    std::vector<Command> commands;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    std::vector<Rect> rects;
    uint64_t textures = 0;  // texture changes when it was recorded
    void Clear();
    bool SameAs(const Frame& o) const;
  };
  // A box by its corners; empty (touching nothing) while x0 > x1.
  struct Box {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void Take(float x, float y) {
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void Take(const Box& b) { Take(b.x0, b.y0), Take(b.x1, b.y1); }
    bool Touches(const Box& b) const { return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1; }
    float Area() const { return (x1 - x0) * (y1 - y0); }
  };
  /// The box a draw of `frame` covers; empty for the others.
  static Box Bounds(const Frame& frame, const Command& c);
  /// Replays the recorded frame to the inner back end, once.
  void Replay();
  /// Fills parts_ with the boxes where the recorded frame differs from the one shown; false when the
  /// difference cannot be bounded so (another size, clip, texture or order of draws) or covers so much
  /// that one whole frame costs less.
  bool FindChangedParts();
  /// Draws the recorded frame within `part` only (the whole frame when null).
  void ReplayCommands(const Rect* part);
  void RecordRect(Op op, int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                  float degrees, const RenderVertex& colour);

  std::unique_ptr<RenderBackend> inner_;
  Frame recording_;
  Frame shown_;
  std::vector<Rect> parts_;
  bool has_shown_ = false;
  bool replayed_ = false;
  bool force_redraw_ = false;
  bool skipped_ = false;
  uint64_t texture_changes_ = 0;
};

}  // namespace engine
