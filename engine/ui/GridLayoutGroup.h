// Lays out the active children of its object in rows of fixed-size cells, left to right and top to
// bottom from the object's top-left corner. Each placed child is anchored at that corner. For a scroll
// view's content give the object a pivot at the top, so that fitting the height grows it downward.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GridLayoutGroup : public Component {
 public:
  Vec2 cell_size{100, 100};  // reference pixels
  Vec2 spacing{0, 0};
  Vec2 padding{0, 0};              // left/top inset
  int constraint_count = 0;        // columns; 0: as many as fit the width
  bool fit_content_height = true;  // grows the object's rect to hold every row (for scroll views)

  /// Places the children now (the UI system also does it every frame before drawing).
  void Layout();
  /// Lays out when shown, so the first hit test after a scene load sees the cells in place.
  void OnEnable() override { Layout(); }
  /// Lays out once the frame's handlers have added or removed children, before drawing.
  void OnLateFrame() override { Layout(); }
};

}  // namespace engine
