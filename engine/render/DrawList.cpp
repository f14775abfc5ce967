/*
 * Builds one frame's list of draw items. The drawing calls go through Add, which stamps a new item
 * with the current sort key, clip state and next sequence number, and then fill in the fields its
 * kind uses. Clear moves point and text buffers into two spare pools, from which BeginPolygon and
 * Text take them back. A reference returned by Add, Quad or BeginPolygon points into the item
 * vector, so it must be used before the next item is added.
 */
#include "engine/render/DrawList.h"

#include <set>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace engine {

int SortingLayers::IndexOf(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return kFirst + static_cast<int>(i);
  // The transparent std::less<> lets find take the string_view directly, so a name already
  // reported costs no string copy.
  static std::set<std::string, std::less<>> reported;
  if (reported.find(name) == reported.end()) {
    reported.emplace(name);
    Log::Warning("unknown sorting layer '" + std::string(name) + "': drawn on 'Default'");
  }
  return kDefault;
}

void DrawList::Clear() {
  for (DrawItem& item : items_) {
    if (item.points.capacity() > 0) spare_points_.push_back(std::move(item.points));
    // An empty string's capacity is what fits inside the object itself; only a larger one owns a
    // heap buffer worth keeping.
    if (item.text.capacity() > std::string().capacity()) spare_texts_.push_back(std::move(item.text));
  }
  items_.clear();
  // The space, layer and order of the last SetSort stay in force; only the clip is switched off.
  sequence_ = 0;
  clipped_ = false;
  skip_descendants_ = false;
}

DrawItem& DrawList::Add(DrawItem::Kind kind) {
  DrawItem& item = items_.emplace_back();
  item.kind = kind;
  item.space = space_;
  item.sorting_layer = layer_;
  item.sorting_order = order_;
  item.sequence = sequence_++;
  item.clip = clip_;
  item.clipped = clipped_;
  return item;
}

DrawItem& DrawList::Quad(const SpriteRef* sprite, const Pose2D& pose, Vec2 size, Vec2 pivot, Color color,
                         Rect uv) {
  DrawItem& item = Add(DrawItem::Kind::kQuad);
  item.sprite = sprite;
  item.pose = pose;
  item.size = size;
  item.pivot = pivot;
  item.color = color;
  item.uv = uv;
  return item;
}

std::vector<Vec2>& DrawList::BeginPolygon(Color color, bool filled, float line_width, bool closed) {
  DrawItem& item = Add(DrawItem::Kind::kPolygon);
  if (!spare_points_.empty()) {
    item.points = std::move(spare_points_.back());
    spare_points_.pop_back();
    // The recycled buffer still holds an earlier item's points; clear drops them but keeps the
    // capacity.
    item.points.clear();
  }
  item.color = color;
  // An open polyline has no inside, so filled = true with closed = false is stored as unfilled.
  item.filled = filled && closed;
  item.closed = closed;
  item.line_width = line_width;
  return item.points;
}

void DrawList::Polygon(std::vector<Vec2> points, Color color, bool filled, float line_width) {
  BeginPolygon(color, filled, line_width) = std::move(points);
}

void DrawList::Circle(Vec2 center, float radius, Color color, bool filled, float line_width) {
  BeginPolygon(color, filled, line_width).push_back(center);
  // BeginPolygon has just appended the item, so it is the last one; its kind is changed from
  // polygon to circle here.
  DrawItem& item = items_.back();
  item.kind = DrawItem::Kind::kCircle;
  item.radius = radius;
}

void DrawList::Line(Vec2 a, Vec2 b, Color color, float width) {
  std::vector<Vec2>& points = BeginPolygon(color, false, width, false);
  points.push_back(a);
  points.push_back(b);
  items_.back().kind = DrawItem::Kind::kLine;
}

void DrawList::Layer(const DrawList* items, const LayerCache* cache, const LayerKey& key) {
  ENGINE_CHECK(cache, "a layer is drawn with the LayerCache its component keeps");
  DrawItem& item = Add(DrawItem::Kind::kLayer);
  item.layer_items = items;
  item.layer_cache = cache;
  item.layer_key = key;
}

void DrawList::Text(std::string_view text, Rect rect, float font_size, Color color, TextAlign h, TextAlign v,
                    const TextCache* cache, bool wrap) {
  // Without a cache the renderer has nowhere to keep the text's texture.
  ENGINE_CHECK(cache, "a text is drawn with the TextCache its component keeps");
  DrawItem& item = Add(DrawItem::Kind::kText);
  if (!spare_texts_.empty()) {
    item.text = std::move(spare_texts_.back());
    spare_texts_.pop_back();
  }
  // Overwrites what the recycled string held and copies the characters, so the caller's view need
  // not outlive this call.
  item.text.assign(text);
  item.rect = rect;
  item.font_size = font_size;
  item.color = color;
  item.align_h = h;
  item.align_v = v;
  item.wrap = wrap;
  item.text_cache = cache;
}

// On a wrong type or an unknown word it returns false and leaves `v` as it was.
bool FieldCodec<TextAlign>::Read(TextAlign& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_string()) return false;
  const auto s = j.get<std::string>();
  if (s == "start")
    v = TextAlign::kStart;
  else if (s == "center")
    v = TextAlign::kCenter;
  else if (s == "end")
    v = TextAlign::kEnd;
  else
    return false;
  return true;
}

nlohmann::json FieldCodec<TextAlign>::Write(TextAlign v) {
  switch (v) {
    case TextAlign::kStart:
      return "start";
    case TextAlign::kCenter:
      return "center";
    case TextAlign::kEnd:
      return "end";
  }
  // Reached only by a value outside the enumerators; it becomes JSON null, which Read refuses.
  return nullptr;
}

}  // namespace engine
