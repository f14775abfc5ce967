// Draws a sprite at its object's pose. The sprite's size in world units is its pixel size divided by
// `pixels_per_unit`, unless `size` is set (non-zero), times the object's scale. `color` tints it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  Color color;
  std::string sorting_layer = "Default";  // a name from the renderer's sorting layers
  int sorting_order = 0;
  Vec2 size;  // world units; (0, 0) uses the sprite's own size
  float pixels_per_unit = 100;
  Vec2 pivot{0.5f, 0.5f};
  bool flip_x = false;
  // Placed at whole screen pixels when upright: a slow drift then changes the picture only as it
  // crosses a pixel, a few times a second, instead of at every pose.
  bool whole_pixels = false;

  /// Adds the sprite's quad at the object's world pose (nothing while the sprite is missing).
  void OnDraw(DrawList& list) override;
  bool DrawBounds(const DrawList& list, Rect& world) const override;

 private:
  /// The size drawn in world units before the object's scale; false when nothing is drawn.
  bool ShownSize(const DrawList& list, Vec2& shown) const;

  SortingLayerCache layer_;
};

}  // namespace engine
