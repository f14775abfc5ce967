#include "engine/Register.h"

#include "engine/audio/Register.h"
#include "engine/fx/Register.h"
#include "engine/physics/Register.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {
  RegisterColliderBase(registry);
  RegisterPhysicsComponents(registry);
  RegisterAudioComponents(registry);
  RegisterFxComponents(registry);
}

}  // namespace engine
