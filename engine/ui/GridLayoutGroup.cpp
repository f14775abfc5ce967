/*
 * Places children by counting: a child's ordinal among the placed ones gives its column and row,
 * and the cell is written straight into the child's RectTransform. The column count is settled
 * first because every cell and the final height depend on it.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Layout() {
  SceneObject& owner = Owner();
  int columns = constraint_count;
  if (columns <= 0) {
    const float step = cell_size.x + spacing.x;
    // With width 320, padding 10, cells 100 and spacing 5, room is 315 and step 105, so 3 columns
    // fit.
    const float room = CanvasRectOf(owner).w - padding.x + spacing.x;  // the last column needs no spacing
    // Clamped as a float: a tiny step in a huge room does not fit an int.
    const float fit = step > 0 ? std::floor(room / step + 1e-4f) : 1;
    columns = fit >= 1 ? static_cast<int>(std::min(fit, 1e6f)) : 1;
  }
  int placed = 0;
  for (const auto& child : owner.Children()) {
    if (!child->ActiveSelf() || child->IsPendingDestroy()) continue;
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    const int column = placed % columns, row = placed / columns;
    rt->anchor_min = rt->anchor_max = {0, 0};
    rt->offset_min = {padding.x + static_cast<float>(column) * (cell_size.x + spacing.x),
                      padding.y + static_cast<float>(row) * (cell_size.y + spacing.y)};
    rt->offset_max = rt->offset_min + cell_size;
    ++placed;
  }
  if (!fit_content_height) return;
  if (RectTransform* own = owner.GetComponent<RectTransform>()) {
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. No children give 0 rows, and
    // the height is then padding.y alone.
    const int rows = (placed + columns - 1) / columns;
    own->SetHeight(padding.y + static_cast<float>(rows) * cell_size.y +
                   static_cast<float>(std::max(0, rows - 1)) * spacing.y);
  }
}

}  // namespace engine
