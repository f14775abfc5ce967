// Sizes the cells of the grid layout on its own object as shares of the screen, so a menu grid keeps
// its proportions from a phone in landscape to a desktop window. The grid measures cells in its
// canvas's reference pixels, so the screen is measured in them too (the screen in pixels divided by
// the canvas scale): 25 % of the width is a quarter of the screen whatever the canvas scale.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sparkroll {

class GridLayoutGroupAutoSize : public engine::Component {
 public:
  /// Cell width in percent of the screen width.
  float width_percent = 25;
  /// Cell height in percent of the screen height.
  float height_percent = 25;
  /// Vertical spacing between rows in percent of the screen height; columns get none.
  float spacing_percent = 3;

  /// Cell size for a screen of `screen` reference pixels.
  engine::Vec2 CellSize(engine::Vec2 screen) const;
  /// Spacing for a screen of `screen` reference pixels.
  engine::Vec2 Spacing(engine::Vec2 screen) const;

  /// Every physics tick: sets the grid's cell size and spacing from the screen size now. Nothing
  /// happens without a grid layout on the object.
  void OnPhysicsTick() override;
};

}  // namespace sparkroll
