/*
 * Registers the engine's component types with one registry: colliders' base first, then physics
 * and UI.
 */
#include "engine/Register.h"

#include "engine/physics/Register.h"
#include "engine/ui/Register.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {
  RegisterColliderBase(registry);
  RegisterPhysicsComponents(registry);
  RegisterUiComponents(registry);
}

}  // namespace engine
