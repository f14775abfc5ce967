// Scenery whose physics steps change nothing but its own object's pose, by a rule that needs nothing
// else (a wheel turning a fixed angle a step). The physics world runs those steps in place of a
// physics tick, and while no dynamic body can reach the object it leaves them owed; they are made, in
// order and each as it would have been, once anything reads or sets the object's pose, a ray passes
// by or a dynamic body comes near. The object is taken to stay where it is while it is behind.
#pragma once

namespace engine {

class SceneObject;

class LazyStepper {
 public:
  /// One step's change to `object`, through its setters. Runs outside Box2D's step, in step order.
  virtual void ApplyStep(SceneObject& object) = 0;

 protected:
  ~LazyStepper() = default;
};

}  // namespace engine
