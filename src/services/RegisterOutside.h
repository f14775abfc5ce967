// Registers the managers of the outside services: ads and notifications.
#pragma once

namespace engine {
class Registry;
}

namespace sparkroll {
/// Once per runtime, before the first scene is built.
void RegisterOutsideServices(engine::Registry& registry);
}  // namespace sparkroll
