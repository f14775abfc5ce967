// Registers the service managers' component types (sound effects, and later ads and notifications).
#pragma once

namespace engine {
class Registry;
}

namespace sparkroll {
/// Once per runtime, before the first scene is built.
void RegisterServiceComponents(engine::Registry& registry);
}  // namespace sparkroll
