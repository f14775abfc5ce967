// Registers every game component type with the runtime; called once at start-up, before the first scene.
#pragma once

namespace engine {
class Runtime;
}

namespace sparkroll {
void RegisterGameComponents(engine::Runtime& runtime);
}  // namespace sparkroll
