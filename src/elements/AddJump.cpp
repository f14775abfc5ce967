/*
 * Reaches the ball by a message broadcast on its own object, so the pickup needs no link to the
 * component that counts jumps.
 */
#include "src/elements/AddJump.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "src/elements/Ball.h"

namespace sparkroll {

void AddJump::OnTriggerEnter(engine::Collider2D& other) {
  if (!IsBall(other)) return;
  other.Owner().BroadcastMessage("AddJumps", engine::Value(1));
  engine::Destroy(&Owner());
}

}  // namespace sparkroll
