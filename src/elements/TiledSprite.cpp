/*
 * Works out the rectangle to cover, splits it into steps of one tile and draws a quad per step.
 * Area is the shared source for OnDraw and DrawBounds, so the reported bounds match what is drawn.
 */
#include "src/elements/TiledSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace sparkroll {
namespace {
// Beyond this many copies a side the art is stretched instead: a mistyped tile size must not stall drawing.
constexpr int kMaxCopies = 64;
}  // namespace

// Each axis falls back to the collider on its own. True guarantees both extents are positive,
// which keeps the divisions in OnDraw valid.
bool TiledSprite::Area(engine::Vec2& area) const {
  if (!sprite) return false;
  area = size;
  if (area.x <= 0 || area.y <= 0) {
    auto* box = Owner().GetComponent<engine::BoxCollider2D>();
    if (!box) return false;
    if (area.x <= 0) area.x = box->size.x;
    if (area.y <= 0) area.y = box->size.y;
  }
  return area.x > 0 && area.y > 0;
}

bool TiledSprite::DrawBounds(const engine::DrawList&, engine::Rect& world) const {
  engine::Vec2 area;
  if (!Area(area)) return false;
  world = engine::PosedBounds(Owner().WorldPose(), offset - area / 2, offset + area / 2);
  return true;
}

void TiledSprite::OnDraw(engine::DrawList& list) {
  engine::Vec2 area;
  if (!Area(area)) return;
  const engine::Vec2 step{tile.x > 0 && area.x / tile.x <= kMaxCopies ? tile.x : area.x,
                          tile.y > 0 && area.y / tile.y <= kMaxCopies ? tile.y : area.y};
  // The small allowance stops rounding from adding a sliver: 3.00001 tiles give 3 columns, while
  // 2.5 give 3 with the last cropped.
  const int columns = std::max(1, static_cast<int>(std::ceil(area.x / step.x - 1e-4f)));
  const int rows = std::max(1, static_cast<int>(std::ceil(area.y / step.y - 1e-4f)));
  const engine::Pose2D base = Owner().WorldPose();
  const engine::Vec2 corner{offset.x - area.x / 2, offset.y - area.y / 2};
  list.SetSort(engine::DrawSpace::kWorld, layer_.Resolve(sorting_layer), sorting_order);
  for (int row = 0; row < rows; ++row) {
    const float h = std::min(step.y, area.y - static_cast<float>(row) * step.y);
    for (int column = 0; column < columns; ++column) {
      // For an area 2.5 wide and a step of 1, the widths are 1, 1 and 0.5.
      const float w = std::min(step.x, area.x - static_cast<float>(column) * step.x);
      engine::Pose2D pose = base;
      // Apply carries the copy's corner through the object's pose, so the grid turns with it as a
      // whole.
      pose.position = base.Apply(
          {corner.x + static_cast<float>(column) * step.x, corner.y + static_cast<float>(row) * step.y});
      // A cropped copy keeps the image's left and bottom parts (uv y runs from the top).
      const float fx = w / step.x, fy = h / step.y;
      list.Quad(&sprite, pose, {w, h}, {0, 0}, color, engine::Rect{0, 1 - fy, fx, fy});
    }
  }
}

}  // namespace sparkroll
