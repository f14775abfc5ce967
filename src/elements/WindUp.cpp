/*
 * Adds upward force to the ball while it overlaps the trigger, testing its upward speed before
 * each push.
 */
#include "src/elements/WindUp.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "src/elements/Ball.h"

namespace sparkroll {

float WindUp::Push() const {
  // With force 10 and a fixed step of 0.02 s: 10 * 80 * 0.02 = 16.
  return force * 80 * engine::Time::FixedDelta();
}

void WindUp::OnTriggerStay(engine::Collider2D& other) {
  if (!IsBall(other)) return;
  if (!player_rb) player_rb = other.Owner().GetComponent<engine::Rigidbody2D>();
  if (!player_rb) return;
  if (player_rb->Velocity().y < max_magnitude) player_rb->AddForce({0, Push()}, engine::ForceMode::kForce);
}

}  // namespace sparkroll
