// A handler written in a scene file: run `operation` (with an optional argument) on the components of
// the object at `target`, like a broadcast to that object alone.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

class SceneObject;

struct Binding {
  Ref<SceneObject> target;
  std::string operation;
  Value argument;
  /// Runs the operation on the target's own components; a missing target or operation is a log line.
  void Invoke() const;
};

}  // namespace engine
