// Registers the UI component types.
#pragma once

namespace engine {
class Registry;
/// Called once by RegisterEngineComponents.
void RegisterUiComponents(Registry& registry);
}  // namespace engine
