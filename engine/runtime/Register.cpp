/*
 * Fills a registry with the engine's component types by calling each module's own registration
 * function in turn, the collider base ahead of the physics components.
 */
#include "engine/runtime/Register.h"

#include "engine/audio/Register.h"
#include "engine/fx/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/services/Register.h"
#include "engine/ui/Register.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {
  RegisterColliderBase(registry);
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiComponents(registry);
  RegisterAudioComponents(registry);
  RegisterFxComponents(registry);
  RegisterServiceComponents(registry);
}

}  // namespace engine
