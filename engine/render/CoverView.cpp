/*
 * Rescales its owner every late frame so that the sprite keeps covering the camera's view as the
 * screen changes.
 */
#include "engine/render/CoverView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void CoverView::OnLateFrame() {
  const auto* camera = Owner().GetComponentInParent<Camera>();
  const auto* sprite = Owner().GetComponent<SpriteRenderer>();
  if (!camera || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0) return;
  const Vec2 half =
      camera->HalfExtent({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
  // The larger ratio covers both axes: half view 8 by 5, no margin and a 4 by 4 sprite give max(1,
  // 4, 2.5) = 4.
  const float scale =
      std::max({1.0f, 2 * (half.x + margin) / sprite->size.x, 2 * (half.y + margin) / sprite->size.y});
  Owner().SetLocalScale({scale, scale, 1});
}

}  // namespace engine
