/*
 * Turns a collision with the ball into a broadcast on the manager object; without that object the
 * touch has no effect.
 */
#include "src/elements/WinZone.h"

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "src/elements/Ball.h"

namespace sparkroll {

void WinZone::OnCollisionEnter(const engine::Collision2D& collision) {
  if (!collision.collider || !IsBall(*collision.collider)) return;
  if (engine::SceneObject* manager = engine::Find("GameManager")) manager->BroadcastMessage("Win");
}

}  // namespace sparkroll
