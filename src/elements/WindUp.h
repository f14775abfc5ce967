// An upward wind zone: pushes the ball up every physics step it stays inside, until the ball rises
// at `max_magnitude` or faster.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

namespace sparkroll {

class WindUp : public engine::Component {
 public:
  /// Strength of the push; the ball's gravity needs more than about 13 to be lifted.
  float force = 10;
  /// Set to 10 at the first frame (an authored value has no effect): from this upward speed on, no push.
  float max_magnitude = 10;
  /// The ball's body, remembered from its first touch.
  engine::Ref<engine::Rigidbody2D> player_rb;

  /// The upward force one step inside the zone gets (before the ball's own weight).
  float Push() const;
  /// Sets `max_magnitude`.
  void OnFirstFrame() override { max_magnitude = 10; }
  /// Ball only: a continuous upward force for the next step while it rises slower than `max_magnitude`.
  void OnTriggerStay(engine::Collider2D& other) override;
};

}  // namespace sparkroll
