// Registers the physics component types.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

class Registry;

template <>
struct FieldCodec<BodyType> {
  static bool Read(BodyType& v, const nlohmann::json& j, LoadContext&);
  static nlohmann::json Write(BodyType v);
};

/// The abstract collider base first, then the bodies and shapes.
void RegisterColliderBase(Registry& registry);
void RegisterPhysicsComponents(Registry& registry);

}  // namespace engine
