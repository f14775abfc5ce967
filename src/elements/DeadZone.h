// The kill zone: a solid shape that sends "PlayerDie" to the manager object "GameManager" at every new
// touch by the ball.
#pragma once

#include "engine/core/Component.h"

namespace sparkroll {

class DeadZone : public engine::Component {
 public:
  /// Anything but the ball is ignored.
  void OnCollisionEnter(const engine::Collision2D& collision) override;
};

}  // namespace sparkroll
