// Fills a rectangle with copies of a sprite, for zones that level authors draw at any size in the
// map (wind columns, spike strips). The area is the object's BoxCollider2D unless `size` is set, so
// a rectangle drawn in Tiled sizes the art with the collider. Copies start at the area's bottom-left
// corner; the last column and row are cropped, not squeezed.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace sparkroll {

class TiledSprite : public engine::Component {
 public:
  engine::SpriteRef sprite;
  engine::Color color;
  /// The area in world units, centred on the object plus `offset`; (0, 0): the BoxCollider2D's box.
  engine::Vec2 size;
  engine::Vec2 offset;
  /// World size of one copy; 0 on an axis stretches a single copy across the area that way.
  engine::Vec2 tile{1, 1};
  std::string sorting_layer = "Default";
  int sorting_order = 0;

  /// One quad per copy, posed with the object.
  void OnDraw(engine::DrawList& list) override;

 private:
  engine::SortingLayerCache layer_;
};

}  // namespace sparkroll
