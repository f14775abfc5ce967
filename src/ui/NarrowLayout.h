// A second place for a UI element on a narrow canvas (a tall window): while its parent is narrower
// than `below_width` reference pixels, the element's RectTransform takes the `narrow_*` anchors and
// offsets, and its authored ones otherwise.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sparkroll {

class NarrowLayout : public engine::Component {
 public:
  float below_width = 1400;
  engine::Vec2 narrow_anchor_min, narrow_anchor_max, narrow_offset_min, narrow_offset_max;

  void OnCreate() override;
  /// Picks the layout for the current screen before the frame is drawn.
  void OnLateFrame() override;

 private:
  engine::Vec2 wide_anchor_min_, wide_anchor_max_, wide_offset_min_, wide_offset_max_;
};

}  // namespace sparkroll
