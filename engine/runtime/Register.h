// Registers every engine component type; the runtime calls it once when it is created.
#pragma once

namespace engine {
class Registry;
void RegisterEngineComponents(Registry& registry);
}  // namespace engine
