#pragma once

namespace engine {
class Registry;
/// Registers AudioSource; once per runtime, at its start.
void RegisterAudioComponents(Registry& registry);
}  // namespace engine
