// Turns its object about its own z axis by `speed` × 0.2° every physics tick (a direct change of
// orientation; the physics world carries what rests on it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace sparkroll {

class RotateLocal : public engine::Component {
 public:
  /// Turning rate in fifths of a degree per physics tick; negative turns clockwise.
  float speed = -10;

  /// Turns the object; never a physics torque.
  void OnPhysicsTick() override { Owner().SetLocalRotation(Owner().LocalRotation() + speed * 0.2f); }
};

}  // namespace sparkroll
