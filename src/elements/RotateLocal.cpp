/*
 * Ties the object's stepping in the physics world to its enable, disable and destroy events; the
 * turning itself is in ApplyStep.
 */
#include "src/elements/RotateLocal.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace sparkroll {
namespace {

engine::PhysicsWorld& Physics() {
  return engine::World::Current().Require<engine::PhysicsWorld>();
}

}  // namespace

void RotateLocal::OnFirstFrame() {
  started_ = true;
  Physics().StartStepping(*this, Owner());
}

void RotateLocal::OnEnable() {
  // Before the first frame this does nothing; OnFirstFrame makes the first start.
  if (started_) Physics().StartStepping(*this, Owner());
}

void RotateLocal::OnDisable() {
  Physics().StopStepping(*this);
}

void RotateLocal::OnDestroy() {
  Physics().ForgetStepper(*this);
}

}  // namespace sparkroll
