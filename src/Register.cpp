/*
 * Sets up a runtime for the game by installing its input actions and passing its component
 * registry through the register function of each game area.
 */
#include "src/Register.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "src/data/Register.h"
#include "src/elements/Register.h"
#include "src/game/Register.h"
#include "src/player/GameActions.h"
#include "src/player/Register.h"
#include "src/services/Register.h"
#include "src/services/RegisterOutside.h"
#include "src/settings/Register.h"
#include "src/ui/Register.h"

namespace sparkroll {

// Run this before loading a scene, as the fuzz runtime does.
void RegisterGameComponents(engine::Runtime& runtime) {
  runtime.GetInput().SetActions(GameActions());
  // Held by reference, so the calls below fill the runtime's own registry.
  engine::Registry& registry = runtime.GetRegistry();
  RegisterServiceComponents(registry);
  RegisterOutsideServices(registry);
  RegisterPlayerComponents(registry);
  RegisterGameData(registry);
  RegisterGameFlow(registry);
  RegisterGameUi(registry);
  RegisterLevelElements(registry);
  RegisterSettingsComponents(registry);
}

}  // namespace sparkroll
