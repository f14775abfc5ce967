#pragma once

namespace engine {
class Registry;
/// Registers ParticleSystem, Animator and Timeline; once per runtime, at its start.
void RegisterFxComponents(Registry& registry);
}  // namespace engine
