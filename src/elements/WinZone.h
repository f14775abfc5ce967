// The exit zone (the object named "win_zone"): a solid shape that sends "Win" to the manager object
// "GameManager" at every new touch by the ball.
#pragma once

#include "engine/core/Component.h"

namespace sparkroll {

class WinZone : public engine::Component {
 public:
  /// Anything but the ball is ignored.
  void OnCollisionEnter(const engine::Collision2D& collision) override;
};

}  // namespace sparkroll
