/*
 * Turns drawing calls into DrawItems for the renderer to sort and draw later. Each call goes
 * through Add, which stamps the current sort key and clip on the item, so those must be set first.
 */
#include "engine/render/DrawList.h"

namespace engine {

// The reference is good only until the next Add, which may reallocate items_.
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

void DrawList::Quad(const SpriteRef* sprite, const Pose2D& pose, Vec2 size, Vec2 pivot, Color color, Rect uv) {
  DrawItem& item = Add(DrawItem::Kind::kQuad);
  // Only the pointer is kept, so the sprite must outlive the drawing; null gives a plain coloured
  // rectangle.
  item.sprite = sprite;
  item.pose = pose;
  item.size = size;
  item.pivot = pivot;
  item.color = color;
  item.uv = uv;
}

void DrawList::Polygon(std::vector<Vec2> points, Color color, bool filled, float line_width) {
  DrawItem& item = Add(DrawItem::Kind::kPolygon);
  item.points = std::move(points);
  item.color = color;
  item.filled = filled;
  item.line_width = line_width;
}

void DrawList::Circle(Vec2 center, float radius, Color color, bool filled, float line_width) {
  DrawItem& item = Add(DrawItem::Kind::kCircle);
  // Kept as a point so that Renderer::Offset moves the centre too.
  item.points = {center};
  item.radius = radius;
  item.color = color;
  item.filled = filled;
  item.line_width = line_width;
}

void DrawList::Line(Vec2 a, Vec2 b, Color color, float width) {
  DrawItem& item = Add(DrawItem::Kind::kLine);
  item.points = {a, b};
  item.color = color;
  item.line_width = width;
}

void DrawList::Text(std::string_view text, Rect rect, float font_size, Color color, TextAlign h, TextAlign v,
                    const TextCache* cache) {
  DrawItem& item = Add(DrawItem::Kind::kText);
  item.text = std::string(text);
  item.rect = rect;
  item.font_size = font_size;
  item.color = color;
  item.align_h = h;
  item.align_v = v;
  // The renderer knows a text's texture by this address, so each text needs its own cache; with
  // null nothing is drawn.
  item.text_cache = cache;
}

}  // namespace engine
