#include "engine/Register.h"

#include "engine/physics/Register.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {
  RegisterColliderBase(registry);
  RegisterPhysicsComponents(registry);
}

}  // namespace engine
