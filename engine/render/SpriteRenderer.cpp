#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

void SpriteRenderer::OnDraw(DrawList& list) {
  if (!sprite) return;
  Vec2 shown = size;
  if (shown.x == 0 && shown.y == 0) {
    const Vec2 pixels = list.SpriteSize(sprite);
    if (pixels.x <= 0 || pixels.y <= 0 || pixels_per_unit <= 0) return;
    shown = pixels / pixels_per_unit;
  }
  list.SetSort(DrawSpace::kWorld, layer_.Resolve(sorting_layer), sorting_order);
  const Rect uv = flip_x ? Rect{1, 0, -1, 1} : Rect{0, 0, 1, 1};
  list.Quad(&sprite, Owner().WorldPose(), shown, pivot, color, uv);
}

}  // namespace engine
