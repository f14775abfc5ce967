// Registers the UI components of the game (UICache, UIActions, MenuController, GridLayoutGroupAutoSize,
// VersionCurrent, _DevPromoHelper).
#pragma once

namespace engine {
class Registry;
}

namespace sparkroll {
/// Once at start-up, before the first scene.
void RegisterGameUi(engine::Registry& registry);
}  // namespace sparkroll
