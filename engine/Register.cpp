#include "engine/Register.h"

#include "engine/physics/Register.h"
#include "engine/render/Register.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {
  RegisterColliderBase(registry);
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
}

}  // namespace engine
