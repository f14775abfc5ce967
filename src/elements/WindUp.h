// An upward wind zone: pushes the ball up every physics step it stays inside, until the ball rises
// at `max_magnitude` or faster.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

namespace sparkroll {

class WindUp : public engine::Component {
 public:
  float force = 10;
  float max_magnitude = 10;  // set at the first frame; an authored value has no effect
  engine::Ref<engine::Rigidbody2D> player_rb;

  void OnFirstFrame() override { max_magnitude = 10; }
  void OnTriggerStay(engine::Collider2D& other) override;
};

}  // namespace sparkroll
