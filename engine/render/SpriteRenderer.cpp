/*
 * Turns a sprite component into one textured quad: drawing and the bounds query both take their
 * size from ShownSize, so they agree on when nothing is shown.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

bool SpriteRenderer::ShownSize(const DrawList& list, Vec2& shown) const {
  if (!sprite) return false;
  shown = size;
  if (shown.x == 0 && shown.y == 0) {
    const Vec2 pixels = list.SpriteSize(sprite);
    if (pixels.x <= 0 || pixels.y <= 0 || pixels_per_unit <= 0) return false;
    shown = pixels / pixels_per_unit;
  }
  return true;
}

bool SpriteRenderer::DrawBounds(const DrawList& list, Rect& world) const {
  Vec2 shown;
  if (!ShownSize(list, shown)) return false;
  // With a pivot of (0.5, 0.5) and a shown size of 2 by 1, the corners are (-1, -0.5) and (1,
  // 0.5).
  const Vec2 lo{-pivot.x * shown.x, -pivot.y * shown.y};
  world = PosedBounds(Owner().WorldPose(), lo, lo + shown);
  return true;
}

void SpriteRenderer::OnDraw(DrawList& list) {
  Vec2 shown;
  if (!ShownSize(list, shown)) return;
  list.SetSort(DrawSpace::kWorld, layer_.Resolve(sorting_layer), sorting_order);
  const Rect uv = flip_x ? Rect{1, 0, -1, 1} : Rect{0, 0, 1, 1};
  list.Quad(&sprite, Owner().WorldPose(), shown, pivot, color, uv).whole_pixels = whole_pixels;
}

}  // namespace engine
