// The rendering seam. Each frame the renderer asks every active component to add what it draws to a
// DrawList (Component::OnDraw), sorts the items by (space, sorting layer, sorting order, submission
// order) and hands them to its back end (an SDL window, or the headless surface). World items are in
// world units through the camera; screen items are in pixels, origin top-left, drawn after the world.
// In screen space y grows downward: a quad's pivot (0, 0) is its top-left corner, its sprite's top row
// is drawn at the top, and a pose's positive rotation turns clockwise as seen on the screen.
// The list keeps its items' buffers from frame to frame, so a steady scene draws without allocating.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// A sprite by resource path ("sprites/ui/arrow"); the renderer caches the texture in `handle`.
struct SpriteRef {
  std::string path;
  mutable int handle = -1;  // renderer-owned cache slot; -1 until first drawn (a missing file has a slot too)
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const SpriteRef& o) const { return path == o.path; }
};

enum class DrawSpace { kWorld, kScreen };
enum class TextAlign { kStart, kCenter, kEnd };

/// The fixed sorting layers, drawn in this order within each space. Components name them by string;
/// the draw list takes their index counted from Default, so an item that sets no layer is on Default.
struct SortingLayers {
  static constexpr std::array<std::string_view, 4> kNames{"Background", "Default", "Foreground", "UI"};
  static constexpr int kFirst = -1;  // the index of kNames[0]
  static constexpr int kDefault = 0;
  /// Background -1, Default 0, Foreground 1, UI 2; an unknown name is logged once and gives kDefault.
  static int IndexOf(std::string_view name);
};

/// Remembers the index of a component's sorting layer name, so drawing each frame costs one string
/// compare instead of a lookup. Keep one beside the `sorting_layer` field.
class SortingLayerCache {
 public:
  /// The index of `name`, looked up again only when the name changed since the last call.
  int Resolve(const std::string& name) const {
    if (!resolved_ || name != name_) name_ = name, index_ = SortingLayers::IndexOf(name), resolved_ = true;
    return index_;
  }

 private:
  mutable std::string name_;
  mutable int index_ = SortingLayers::kDefault;
  mutable bool resolved_ = false;
};

/// Renderer-owned cache of a rasterised text; held by the component that draws the text, so the
/// texture is made again only when the text or size changes (colour is applied when drawing).
struct TextCache {
  mutable int handle = -1;
  mutable std::string text;
  mutable float size = 0;
  mutable Color color;
};

/// What a layer's picture shows: the owner's count of changes to it, how many children it had, and
/// where it stands on the screen (pixels). A picture is used again only for an equal key.
struct LayerKey {
  uint64_t changes = 0;
  size_t children = 0;
  Rect rect;
  bool operator==(const LayerKey& o) const {
    return changes == o.changes && children == o.children && rect == o.rect;
  }
};

/// Renderer-owned slot of a layer's composed picture; held by the component that draws the layer.
struct LayerCache {
  mutable int handle = -1;
};

class DrawList;

struct DrawItem {
  enum class Kind { kQuad, kPolygon, kCircle, kLine, kText, kLayer };
  Kind kind = Kind::kQuad;
  DrawSpace space = DrawSpace::kWorld;
  int sorting_layer = 0;
  int sorting_order = 0;
  uint32_t sequence = 0;  // submission order, the last tie-breaker
  Color color;
  // kQuad: a (optionally textured) rectangle of `size` around `pivot` (0..1 of the size), posed by `pose`.
  // In the world (y up) pivot (0, 0) is the bottom-left corner; uv (0, 0) is always the image's top-left.
  const SpriteRef* sprite = nullptr;
  Pose2D pose;
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  Rect uv{0, 0, 1, 1};
  bool preserve_aspect = false;  // with a sprite: fit the sprite's own aspect inside `size`, about `pivot`
  bool whole_pixels = false;     // upright: placed at whole screen pixels
  // kPolygon (points in the item's space, already posed), kCircle (points[0] = centre), kLine (2 points).
  std::vector<Vec2> points;
  float radius = 0;
  bool filled = true;
  bool closed = true;    // kPolygon outlines: false draws an open polyline
  float line_width = 1;  // outlines and lines, in the item's units
  // kText: laid out inside `rect` (screen pixels), wrapped at its width when `wrap` is set (newlines
  // always break). A world-space text box is in world units, `rect.x, rect.y` its bottom-left corner.
  std::string text;
  Rect rect;
  float font_size = 16;
  TextAlign align_h = TextAlign::kCenter;
  TextAlign align_v = TextAlign::kCenter;
  bool wrap = true;
  const TextCache* text_cache = nullptr;
  // kLayer: one picture of many items, kept in `layer_cache` for `layer_key`; `layer_items` holds this
  // frame's items to compose it from, or is null when the owner found the picture ready.
  const DrawList* layer_items = nullptr;
  const LayerCache* layer_cache = nullptr;
  LayerKey layer_key;
  // Screen items: when `clipped`, only the part inside `clip` (pixels) is drawn (scroll view viewports).
  Rect clip;
  bool clipped = false;
};

/// Grows `box` (x, y its lowest corner; w < 0: empty so far) to take in `p`.
inline void Include(Rect& box, Vec2 p) {
  if (box.w < 0) {
    box = {p.x, p.y, 0, 0};
    return;
  }
  const float x1 = std::max(box.x + box.w, p.x), y1 = std::max(box.y + box.h, p.y);
  box.x = std::min(box.x, p.x), box.y = std::min(box.y, p.y);
  box.w = x1 - box.x, box.h = y1 - box.y;
}

/// The world box around the local rectangle from `lo` to `hi` under `pose`, grown by `margin` each way.
inline Rect PosedBounds(const Pose2D& pose, Vec2 lo, Vec2 hi, float margin = 0) {
  Rect box{0, 0, -1, -1};
  for (Vec2 corner : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) Include(box, pose.Apply(corner));
  return {box.x - margin, box.y - margin, box.w + 2 * margin, box.h + 2 * margin};
}

/// Answers questions about sprites while components draw; the renderer is one.
class SpriteSource {
 public:
  virtual ~SpriteSource() = default;
  /// The sprite's own size in pixels (an SVG's width and height); (0, 0) when it cannot be loaded.
  virtual Vec2 SpritePixelSize(const SpriteRef& sprite) = 0;
  /// Whether the picture of `cache` shows `key`, so the layer's items need not be collected this frame.
  virtual bool LayerReady(const LayerCache& cache, const LayerKey& key) const = 0;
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
  /// Returns the item, for the fields a caller sets beyond these.
  DrawItem& Quad(const SpriteRef* sprite, const Pose2D& pose, Vec2 size, Vec2 pivot, Color color,
                 Rect uv = {0, 0, 1, 1});
  /// A simple polygon (concave allowed), filled or outlined.
  void Polygon(std::vector<Vec2> points, Color color, bool filled = true, float line_width = 1);
  /// Adds a polygon item and returns its (empty) point list to fill in place; no allocation once
  /// the list has warmed up. `closed` false makes an open polyline (outline only).
  std::vector<Vec2>& BeginPolygon(Color color, bool filled = true, float line_width = 1, bool closed = true);
  void Circle(Vec2 center, float radius, Color color, bool filled = true, float line_width = 1);
  void Line(Vec2 a, Vec2 b, Color color, float width = 1);
  /// Screen-space text inside `rect`; `cache` must not be null (a null one stops the program) and must
  /// outlive the frame (keep it in the component). Without `wrap` a line breaks only at newlines (a
  /// single-line field scrolls instead).
  void Text(std::string_view text, Rect rect, float font_size, Color color, TextAlign h, TextAlign v,
            const TextCache* cache, bool wrap = true);

  /// Many items drawn as one picture, kept in `cache`: composed from `items` (this frame's) when the
  /// picture does not show `key` yet; `items` null when LayerReady said it does. The items must be
  /// sorted by their own keys like the list's and stay untouched until the frame is drawn.
  void Layer(const DrawList* items, const LayerCache* cache, const LayerKey& key);
  /// Whether the renderer holds the picture of `cache` for `key`; false when no renderer draws.
  bool LayerReady(const LayerCache& cache, const LayerKey& key) const {
    return source_ && source_->LayerReady(cache, key);
  }
  /// The object being drawn drew its descendants itself (a layer): the renderer does not walk them.
  void SkipDescendants() { skip_descendants_ = true; }
  /// Whether SkipDescendants was called since the last call, which clears it.
  bool TakeSkipDescendants() { return std::exchange(skip_descendants_, false); }

  /// The sprite's own pixel size, loading it if needed; (0, 0) when missing or when no renderer draws.
  Vec2 SpriteSize(const SpriteRef& sprite) const {
    return source_ && sprite ? source_->SpritePixelSize(sprite) : Vec2{};
  }
  void SetSpriteSource(SpriteSource* source) { source_ = source; }
  SpriteSource* GetSpriteSource() const { return source_; }

  std::vector<DrawItem>& Items() { return items_; }
  const std::vector<DrawItem>& Items() const { return items_; }
  /// Empties the list, keeping the items' buffers for the next frame.
  void Clear();

 private:
  DrawItem& Add(DrawItem::Kind kind);
  std::vector<DrawItem> items_;
  std::vector<std::vector<Vec2>> spare_points_;
  std::vector<std::string> spare_texts_;
  SpriteSource* source_ = nullptr;
  DrawSpace space_ = DrawSpace::kWorld;
  int layer_ = SortingLayers::kDefault, order_ = 0;
  Rect clip_;
  bool clipped_ = false;
  bool skip_descendants_ = false;
  uint32_t sequence_ = 0;
};

/// A sprite is its resource path, or null for none.
template <>
struct FieldCodec<SpriteRef> {
  static bool Read(SpriteRef& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
      v = {};
      return true;
    }
    if (!j.is_string()) return false;
    v = SpriteRef{j.get<std::string>()};
    return true;
  }
  static nlohmann::json Write(const SpriteRef& v) {
    return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path);
  }
};

/// "start", "center" or "end".
template <>
struct FieldCodec<TextAlign> {
  static bool Read(TextAlign& v, const nlohmann::json& j, LoadContext&);
  static nlohmann::json Write(TextAlign v);
};

}  // namespace engine
