// Lays out the active children of its object in rows of fixed-size cells.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GridLayoutGroup : public Component {
 public:
  Vec2 cell_size{100, 100};  // reference pixels
  Vec2 spacing{0, 0};
  Vec2 padding{0, 0};        // left/top inset
  int constraint_count = 0;  // columns; 0: as many as fit the width
  bool fit_content_height = true;  // grows the object's rect to hold every row (for scroll views)

  /// Places the children now (the UI system also does it every frame before drawing).
  void Layout();
};

}  // namespace engine
