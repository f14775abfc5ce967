// The single-instance rule every manager follows in its creation hook: the first one becomes the
// class-wide `instance` and its object persistent; a later one destroys its own object and does
// nothing else.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace sparkroll {

/// True for the kept instance (which the caller then sets up); false when `self` was a duplicate.
template <class T>
bool ClaimSingleInstance(engine::Ref<T>& instance, T& self) {
  if (instance && instance.Get() != &self) {
    engine::Destroy(&self.Owner());
    return false;
  }
  instance = &self;
  engine::MakePersistent(self.Owner());
  return true;
}

}  // namespace sparkroll
