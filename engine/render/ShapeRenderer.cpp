/*
 * Turns a shape's local geometry into world-space draw list items and converts shape kinds to and
 * from JSON strings. OnDraw sets the sort key first, then adds the fill and after it the outline.
 * Every point gets `offset` before the object's pose, so the offset turns and scales with the
 * object.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

void ShapeRenderer::OnDraw(DrawList& list) {
  const bool outline = outline_width > 0 && outline_color.a > 0;
  // A polyline passes even when `filled` is false, since it is drawn in `fill_color` regardless of
  // that flag.
  if (!filled && !outline && shape != ShapeKind::kPolyline) return;
  const Pose2D pose = Owner().WorldPose();
  list.SetSort(DrawSpace::kWorld, layer_.Resolve(sorting_layer), sorting_order);

  if (shape == ShapeKind::kCircle) {
    const Vec2 centre = pose.Apply(offset);
    // Mirrored scales count by size: radius 0.5 at scale (2, -3) gives 1.5.
    const float r = radius * std::max(std::abs(pose.scale.x), std::abs(pose.scale.y));
    if (filled) list.Circle(centre, r, fill_color, true);
    if (outline) list.Circle(centre, r, outline_color, false, outline_width);
    return;
  }
  if (shape == ShapeKind::kPolyline) {
    std::vector<Vec2>& line = list.BeginPolygon(fill_color, false, outline_width, false);
    for (Vec2 p : points) line.push_back(pose.Apply(p + offset));
    return;
  }
  auto outline_points = [&](std::vector<Vec2>& out) {
    if (shape == ShapeKind::kBox) {
      const Vec2 h = size / 2;
      // Corners go round the edge, so neighbours in the list share a side.
      for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        out.push_back(pose.Apply(corner + offset));
    } else {
      for (Vec2 p : points) out.push_back(pose.Apply(p + offset));
    }
  };
  if (filled) outline_points(list.BeginPolygon(fill_color, true));
  if (outline) outline_points(list.BeginPolygon(outline_color, false, outline_width));
}

// An unknown name or a non-string returns false and leaves `v` as it was.
bool FieldCodec<ShapeKind>::Read(ShapeKind& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_string()) return false;
  const auto s = j.get<std::string>();
  if (s == "circle")
    v = ShapeKind::kCircle;
  else if (s == "box")
    v = ShapeKind::kBox;
  else if (s == "polygon")
    v = ShapeKind::kPolygon;
  else if (s == "polyline")
    v = ShapeKind::kPolyline;
  else
    return false;
  return true;
}

nlohmann::json FieldCodec<ShapeKind>::Write(ShapeKind v) {
  switch (v) {
    case ShapeKind::kCircle:
      return "circle";
    case ShapeKind::kBox:
      return "box";
    case ShapeKind::kPolygon:
      return "polygon";
    case ShapeKind::kPolyline:
      return "polyline";
  }
  return nullptr;
}

}  // namespace engine
