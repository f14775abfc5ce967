/*
 * Handles the ball's touch: count the spark, record its position, spawn the effect, then destroy
 * the object.
 */
#include "src/elements/Spark.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "src/elements/Ball.h"
#include "src/game/GameManager.h"

namespace sparkroll {

void Spark::OnTriggerEnter(engine::Collider2D& other) {
  if (!IsBall(other)) return;
  // Without a GameManager the spark still plays its effect and vanishes, but is counted nowhere.
  if (GameManager::instance) {
    GameManager::instance->AddLevelSparks(sparks);
    // Counted once: a continue's reload hides it again.
    GameManager::instance->gosToRemove.push_back(Owner().Position());
  }
  if (ps) engine::Instantiate(ps, Owner().Position(), 0);
  engine::Destroy(&Owner());
}

}  // namespace sparkroll
