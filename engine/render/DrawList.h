// The rendering seam. Each frame the renderer asks every active component to add what it draws to a
// DrawList (Component::OnDraw), sorts the items by (space, sorting layer, sorting order, submission
// order) and hands them to its back end (an SDL window, or the headless surface). World items are in
// world units through the camera; screen items are in pixels, origin top-left, drawn after the world.
// In screen space y grows downward: a quad's pivot (0, 0) is its top-left corner, its sprite's top row
// is drawn at the top, and a pose's positive rotation turns clockwise as seen on the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// A sprite by resource path ("sprites/ui/arrow"); the renderer caches the texture in `handle`.
struct SpriteRef {
  std::string path;
  mutable int handle = -1;  // renderer-owned cache slot; -1 until first drawn, -2 when missing
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const SpriteRef& o) const { return path == o.path; }
};

enum class DrawSpace { kWorld, kScreen };
enum class TextAlign { kStart, kCenter, kEnd };

/// Renderer-owned cache of a rasterised text; held by the component that draws the text, so the
/// texture is made again only when the text, size or colour changes.
struct TextCache {
  mutable int handle = -1;
  mutable std::string text;
  mutable float size = 0;
  mutable Color color;
};

struct DrawItem {
  enum class Kind { kQuad, kPolygon, kCircle, kLine, kText };
  Kind kind = Kind::kQuad;
  DrawSpace space = DrawSpace::kWorld;
  int sorting_layer = 0;
  int sorting_order = 0;
  uint32_t sequence = 0;  // submission order, the last tie-breaker
  Color color;
  // kQuad: a (optionally textured) rectangle of `size` around `pivot` (0..1 of the size), posed by `pose`.
  const SpriteRef* sprite = nullptr;
  Pose2D pose;
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  Rect uv{0, 0, 1, 1};
  bool preserve_aspect = false;  // with a sprite: fit the sprite's own aspect inside `size`, about `pivot`
  // kPolygon (points in the item's space, already posed), kCircle (points[0] = centre), kLine (2 points).
  std::vector<Vec2> points;
  float radius = 0;
  bool filled = true;
  float line_width = 1;  // outlines and lines, in the item's units
  // kText: laid out inside `rect` (screen pixels).
  std::string text;
  Rect rect;
  float font_size = 16;
  TextAlign align_h = TextAlign::kCenter;
  TextAlign align_v = TextAlign::kCenter;
  const TextCache* text_cache = nullptr;
  // Screen items: when `clipped`, only the part inside `clip` (pixels) is drawn (scroll view viewports).
  Rect clip;
  bool clipped = false;
};

class DrawList {
 public:
  /// Sorting key for the items added next; also ends any clip set before.
  void SetSort(DrawSpace space, int sorting_layer, int sorting_order) {
    space_ = space, layer_ = sorting_layer, order_ = sorting_order, clipped_ = false;
  }
  /// Clips the screen items added next to `clip` (pixels), until the next SetSort or ClearClip.
  void SetClip(Rect clip) { clip_ = clip, clipped_ = true; }
  /// The screen items added next are drawn whole again.
  void ClearClip() { clipped_ = false; }
  void Quad(const SpriteRef* sprite, const Pose2D& pose, Vec2 size, Vec2 pivot, Color color, Rect uv = {0, 0, 1, 1});
  /// A simple polygon (concave allowed), filled or outlined.
  void Polygon(std::vector<Vec2> points, Color color, bool filled = true, float line_width = 1);
  void Circle(Vec2 center, float radius, Color color, bool filled = true, float line_width = 1);
  void Line(Vec2 a, Vec2 b, Color color, float width = 1);
  /// Screen-space text inside `rect`; `cache` must outlive the frame (keep it in the component).
  void Text(std::string_view text, Rect rect, float font_size, Color color, TextAlign h, TextAlign v, const TextCache* cache);

  std::vector<DrawItem>& Items() { return items_; }
  void Clear() { items_.clear(), sequence_ = 0; }

 private:
  DrawItem& Add(DrawItem::Kind kind);
  std::vector<DrawItem> items_;
  DrawSpace space_ = DrawSpace::kWorld;
  int layer_ = 0, order_ = 0;
  Rect clip_;
  bool clipped_ = false;
  uint32_t sequence_ = 0;
};

}  // namespace engine
