// Registers the settings components (OnScreenButtons, SettingsPanel, PauseKey, PadNotice).
#pragma once

namespace engine {
class Registry;
}

namespace sparkroll {
/// Once at start-up, before the first scene.
void RegisterSettingsComponents(engine::Registry& registry);
}  // namespace sparkroll
