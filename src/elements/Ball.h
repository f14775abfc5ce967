// Level elements recognise the ball by the name of the object that owns the touching shape.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace sparkroll {

inline constexpr const char* kBallName = "Player";

inline bool IsBall(const engine::SceneObject& object) {
  return object.Name() == kBallName;
}
inline bool IsBall(const engine::Collider2D& shape) {
  return IsBall(shape.Owner());
}

}  // namespace sparkroll
