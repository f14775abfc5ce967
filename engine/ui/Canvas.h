// A canvas root: scales its reference resolution to the screen (keeping the aspect, matching width
// or height by `match`), draws its UI tree on top of the world, and receives pointer events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  Vec2 reference_resolution{1920, 1080};
  float match = 0.5f;  // 0: match width, 1: match height, between: blend (log scale)
  int sorting_order = 0;

  /// Screen pixels per reference pixel.
  float ScaleFactor() const;
  /// The canvas rectangle in reference pixels (the screen size divided by the scale factor).
  Rect ReferenceRect() const;
};

}  // namespace engine
