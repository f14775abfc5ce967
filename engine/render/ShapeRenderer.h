// Draws a filled and/or outlined shape in its object's frame: a circle, a box or a polygon
// (concave allowed), or an open polyline. Level geometry from Tiled maps is drawn with these. The
// outline is centred on the edge; a polyline is drawn in `fill_color`, `outline_width` wide (0: one
// pixel). Sizes follow the object's scale (a circle takes the larger axis); outline widths do not.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

enum class ShapeKind { kCircle, kBox, kPolygon, kPolyline };

class ShapeRenderer : public Component {
 public:
  ShapeKind shape = ShapeKind::kBox;
  Vec2 size{1, 1};           // box
  float radius = 0.5f;       // circle
  std::vector<Vec2> points;  // polygon or polyline, in the object's local frame
  Vec2 offset;
  Color fill_color{1, 1, 1, 1};
  bool filled = true;
  Color outline_color{0, 0, 0, 0};
  float outline_width = 0;  // world units; 0: no outline
  std::string sorting_layer = "Default";
  int sorting_order = 0;

  /// Adds the fill, then the outline, in the object's world pose.
  void OnDraw(DrawList& list) override;
  bool DrawBounds(const DrawList& list, Rect& world) const override;

 private:
  SortingLayerCache layer_;
};

/// "circle", "box", "polygon" or "polyline".
template <>
struct FieldCodec<ShapeKind> {
  static bool Read(ShapeKind& v, const nlohmann::json& j, LoadContext&);
  static nlohmann::json Write(ShapeKind v);
};

}  // namespace engine
