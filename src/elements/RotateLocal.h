// Turns its object about its own z axis by `speed` × 0.2° every physics tick (a direct change of
// orientation; the physics world carries what rests on it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace sparkroll {

class RotateLocal : public engine::Component {
 public:
  float speed = -10;

  void OnPhysicsTick() override { Owner().SetLocalRotation(Owner().LocalRotation() + speed * 0.2f); }
};

}  // namespace sparkroll
