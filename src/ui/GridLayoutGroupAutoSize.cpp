/*
 * Recomputes the grid's cell size and spacing on each physics tick, so a resized window or a
 * changed canvas scale is picked up without any event.
 */
#include "src/ui/GridLayoutGroupAutoSize.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiTree.h"

namespace sparkroll {

engine::Vec2 GridLayoutGroupAutoSize::CellSize(engine::Vec2 screen) const {
  return {width_percent * screen.x / 100, height_percent * screen.y / 100};
}

engine::Vec2 GridLayoutGroupAutoSize::Spacing(engine::Vec2 screen) const {
  return {0, spacing_percent * screen.y / 100};
}

void GridLayoutGroupAutoSize::OnPhysicsTick() {
  auto* grid = Owner().GetComponent<engine::GridLayoutGroup>();
  if (!grid) return;
  const engine::Canvas* canvas = engine::CanvasOf(Owner());
  // Without a canvas, screen pixels count as they are. A 1920 x 1080 screen at scale 2 counts as
  // 960 x 540, so 25 % gives cells of 240 x 135.
  const float scale = canvas ? canvas->ScaleFactor() : 1;
  const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()) / scale,
                            static_cast<float>(engine::Screen::Height()) / scale};
  grid->cell_size = CellSize(screen);
  grid->spacing = Spacing(screen);
}

}  // namespace sparkroll
