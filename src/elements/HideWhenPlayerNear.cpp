/*
 * Gathers its three references at the first frame, then turns distance into alpha on each physics
 * tick.
 */
#include "src/elements/HideWhenPlayerNear.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "src/elements/Ball.h"

namespace sparkroll {

void HideWhenPlayerNear::OnFirstFrame() {
  player = engine::Find(kBallName);
  if (!target) target = engine::Find("win_zone");
  image_ = Owner().GetComponent<engine::Image>();
  if (image_) color = image_->color;
}

void HideWhenPlayerNear::OnPhysicsTick() {
  if (!player || !target || !image_) return;
  const float d = (player->Position() - target->Position()).Length();
  // This also keeps a distance of 0 from reaching the division below.
  if (d >= distance) return;
  // At 80 units with a distance of 320, alpha is 0.25.
  color.a = d / distance;
  image_->color = color;
}

}  // namespace sparkroll
