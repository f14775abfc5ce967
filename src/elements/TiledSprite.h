// Fills a rectangle with copies of a sprite, for zones that level authors draw at any size in the
// map (wind columns, spike strips). On each axis where `size` is 0 the area takes the extent of the
// object's BoxCollider2D, so a rectangle drawn in Tiled sizes the art with the collider. Copies start
// at the area's bottom-left corner; the last column and row are cropped, not squeezed.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace sparkroll {

class TiledSprite : public engine::Component {
 public:
  /// The art repeated over the area.
  engine::SpriteRef sprite;
  /// Tint of every copy; what animators and the cutscene player fade.
  engine::Color color;
  /// The area in world units, centred on the object plus `offset`; 0 on an axis: the BoxCollider2D's.
  engine::Vec2 size;
  /// Centre of the area in the object's frame.
  engine::Vec2 offset;
  /// World size of one copy; 0 on an axis stretches a single copy across the area that way.
  engine::Vec2 tile{1, 1};
  /// A name from the renderer's sorting layers.
  std::string sorting_layer = "Default";
  /// Order within the sorting layer.
  int sorting_order = 0;

  /// One quad per copy, posed with the object.
  void OnDraw(engine::DrawList& list) override;
  bool DrawBounds(const engine::DrawList& list, engine::Rect& world) const override;

 private:
  /// The area covered, in the object's frame before its scale; false when nothing is drawn.
  bool Area(engine::Vec2& area) const;

  engine::SortingLayerCache layer_;
};

}  // namespace sparkroll
