/*
 * Tells the ball by message, then leaves its position with the manager, if there is one, before
 * switching itself off.
 */
#include "src/elements/AddJumpsHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "src/elements/Ball.h"
#include "src/game/GameManager.h"

namespace sparkroll {

void AddJumpsHolder::OnTriggerEnter(engine::Collider2D& other) {
  if (!IsBall(other)) return;
  other.Owner().BroadcastMessage("AddJumpsHolder", engine::Value(1));
  // A position outlives the scene load, whereas a reference to this object would not.
  if (GameManager::instance) GameManager::instance->gosToRemove.push_back(Owner().Position());
  if (ps) engine::Instantiate(ps, Owner().Position(), 0);
  Owner().SetActive(false);
}

}  // namespace sparkroll
