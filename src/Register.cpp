#include "src/Register.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "src/elements/Register.h"
#include "src/player/Register.h"
#include "src/services/Register.h"

namespace sparkroll {

void RegisterGameComponents(engine::Runtime& runtime) {
  engine::Registry& registry = runtime.GetRegistry();
  RegisterServiceComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterLevelElements(registry);
}

}  // namespace sparkroll
