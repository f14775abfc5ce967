// The extra-jump pickup: the ball passing through it gets one more jump (up to its capacity) and the
// pickup is gone for this scene load; a reload brings it back.
#pragma once

#include "engine/core/Component.h"

namespace sparkroll {

class AddJump : public engine::Component {
 public:
  /// Ball only: "AddJumps" 1 to the ball, then the pickup is destroyed.
  void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace sparkroll
