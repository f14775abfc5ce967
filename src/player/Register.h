// Registers the ball's component types.
#pragma once

namespace engine {
class Registry;
}

namespace sparkroll {
/// Once per runtime, before the first scene is built.
void RegisterPlayerComponents(engine::Registry& registry);
}  // namespace sparkroll
