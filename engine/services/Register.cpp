/*
 * Passes the registry on to the ad card's own registration function.
 */
#include "engine/services/Register.h"

#include "engine/services/AdCard.h"

namespace engine {

void RegisterServiceComponents(Registry& registry) {
  RegisterAdCard(registry);
}

}  // namespace engine
