// A canvas root: scales its reference resolution to the screen (keeping the aspect, matching width
// or height by `match`), draws its UI tree on top of the world, and receives pointer events.
#pragma once

#include <cstdint>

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
  /// Rendering: places its whole tree once for this frame's drawing (leaving out the children of a
  /// CachedLayer whose picture stands); draws nothing itself.
  void OnDraw(DrawList& list) override;

 private:
  friend class UiGraphic;
  uint64_t pass_ = 0;  // counts OnDraw calls; an element's placement is fresh only for the latest
};

}  // namespace engine
