/*
 * Switches an element between two RectTransform placements by its parent's width, remembering the
 * authored one at creation and writing the chosen one each late frame.
 */
#include "src/ui/NarrowLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace sparkroll {

void NarrowLayout::OnCreate() {
  if (const auto* rect = Owner().GetComponent<engine::RectTransform>()) {
    wide_anchor_min_ = rect->anchor_min;
    wide_anchor_max_ = rect->anchor_max;
    wide_offset_min_ = rect->offset_min;
    wide_offset_max_ = rect->offset_max;
  }
}

void NarrowLayout::OnLateFrame() {
  auto* rect = Owner().GetComponent<engine::RectTransform>();
  const engine::SceneObject* parent = Owner().Parent();
  if (!rect || !parent) return;
  // The parent is measured, so the choice does not rest on the placement being written. The test
  // is strict: with a limit of 1400, a width of 1399 is narrow and 1400 is wide.
  const bool narrow = engine::CanvasRectOf(*parent).w < below_width;
  rect->anchor_min = narrow ? narrow_anchor_min : wide_anchor_min_;
  rect->anchor_max = narrow ? narrow_anchor_max : wide_anchor_max_;
  rect->offset_min = narrow ? narrow_offset_min : wide_offset_min_;
  rect->offset_max = narrow ? narrow_offset_max : wide_offset_max_;
}

}  // namespace sparkroll
