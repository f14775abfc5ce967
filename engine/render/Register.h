// Registers the rendering component types (and the follow camera, which lives in engine/fx).
#pragma once

namespace engine {
class Registry;
void RegisterRenderComponents(Registry& registry);
}  // namespace engine
