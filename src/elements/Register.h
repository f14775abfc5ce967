// Registers the level element components.
#pragma once

namespace engine {
class Registry;
}

namespace sparkroll {
/// Once at start-up, before the first scene.
void RegisterLevelElements(engine::Registry& registry);
}  // namespace sparkroll
