// Registers the game-flow components (GameManager, Loader).
#pragma once

namespace engine {
class Registry;
}

namespace sparkroll {
/// Once at start-up, before the first scene.
void RegisterGameFlow(engine::Registry& registry);
}  // namespace sparkroll
