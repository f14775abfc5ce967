/*
 * Turns a shape component into circle or polygon entries in a draw list, placed by the owner's
 * world pose, and computes a world box around the same geometry. Drawing and bounds both apply the
 * offset before the pose and scale a circle alike, so a change to one needs the same change in the
 * other. The codec at the end maps the shape kind to and from its JSON name.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

void ShapeRenderer::OnDraw(DrawList& list) {
  const bool outline = outline_width > 0 && outline_color.a > 0;
  // A polyline passes even with both flags false, because it is drawn in the fill colour whatever
  // they say.
  if (!filled && !outline && shape != ShapeKind::kPolyline) return;
  const Pose2D pose = Owner().WorldPose();
  list.SetSort(DrawSpace::kWorld, layer_.Resolve(sorting_layer), sorting_order);

  if (shape == ShapeKind::kCircle) {
    const Vec2 centre = pose.Apply(offset);
    // A circle stays round under uneven scale: radius 0.5 at scale (2, -3) gives 1.5, the absolute
    // values keeping a mirrored object's radius positive.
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
      for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        out.push_back(pose.Apply(corner + offset));
    } else {
      for (Vec2 p : points) out.push_back(pose.Apply(p + offset));
    }
  };
  if (filled) outline_points(list.BeginPolygon(fill_color, true));
  if (outline) outline_points(list.BeginPolygon(outline_color, false, outline_width));
}

bool ShapeRenderer::DrawBounds(const DrawList&, Rect& world) const {
  const Pose2D pose = Owner().WorldPose();
  // A mitred outline corner reaches out up to three half widths (the renderer's mitre limit).
  const float margin = std::max(outline_width, 0.0f) * 2;
  if (shape == ShapeKind::kCircle) {
    const Vec2 centre = pose.Apply(offset);
    const float r = radius * std::max(std::abs(pose.scale.x), std::abs(pose.scale.y)) + margin;
    world = {centre.x - r, centre.y - r, 2 * r, 2 * r};
    return true;
  }
  if (shape == ShapeKind::kBox) {
    world = PosedBounds(pose, offset - size / 2, offset + size / 2, margin);
    return true;
  }
  // With no points there is no box, so `world` is left untouched.
  if (points.empty()) return false;
  Rect box{0, 0, -1, -1};
  for (Vec2 p : points) Include(box, pose.Apply(p + offset));
  world = {box.x - margin, box.y - margin, box.w + 2 * margin, box.h + 2 * margin};
  return true;
}

// Accepts only the four exact names; for a non-string or an unknown name it returns false and
// leaves `v` as it was.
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
