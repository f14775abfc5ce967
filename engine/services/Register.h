// Registers the component types of the outside services (the local ad card).
#pragma once

namespace engine {
class Registry;
/// Once per runtime, with the other engine components.
void RegisterServiceComponents(Registry& registry);
}  // namespace engine
