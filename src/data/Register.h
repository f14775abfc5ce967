// Registers the game-data components (DataManager).
#pragma once

namespace engine {
class Registry;
}

namespace sparkroll {
/// Once at start-up, before the first scene.
void RegisterGameData(engine::Registry& registry);
}  // namespace sparkroll
