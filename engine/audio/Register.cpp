/*
 * Makes AudioSource known to the registry by name, with its volume as a field.
 */
#include "engine/audio/Register.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

namespace engine {

void RegisterAudioComponents(Registry& registry) {
  registry.Add<AudioSource>("AudioSource").Field("volume", &AudioSource::volume);
}

}  // namespace engine
