// Turns its object about its own z axis by `speed` × 0.2° every physics step (a direct change of
// orientation; the physics world carries what rests on it). The physics world runs the steps, and
// makes them only once they matter while nothing can reach the object (engine::LazyStepper).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LazyStepper.h"

namespace sparkroll {

class RotateLocal : public engine::Component, public engine::LazyStepper {
 public:
  /// Turning rate in fifths of a degree per physics step; negative turns clockwise. Read as each step
  /// is made.
  float speed = -10;

  /// Steps from the first physics step after the first frame, as a physics tick would.
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Turns the object; never a physics torque.
  void ApplyStep(engine::SceneObject& object) override {
    object.SetLocalRotation(object.LocalRotation() + speed * 0.2f);
  }

 private:
  bool started_ = false;  // OnFirstFrame has run
};

}  // namespace sparkroll
