// Registers the component types of the outside services (the local ad card).
#pragma once

namespace engine {
class Registry;
void RegisterServiceComponents(Registry& registry);
}  // namespace engine
