/*
 * Subtracts the frame's share of the turn from the local rotation: a speed of 9 takes off 90
 * degrees per second.
 */
#include "src/ui/DevPromoHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace sparkroll {

void DevPromoHelper::OnFrame() {
  engine::SceneObject& object = Owner();
  object.SetLocalRotation(object.LocalRotation() - 10 * rotate_speed * engine::Time::Delta());
}

}  // namespace sparkroll
