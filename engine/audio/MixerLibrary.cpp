/*
 * Hands out one constant table of SDL_mixer functions and remembers in `opened` whether Mixer has
 * been called.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL_mixer.h>

namespace engine {
namespace {

// Filled by position, so the order must match the struct: PauseMusic and ResumeMusic have the same
// signature and would swap without a compile error.
const MixerLibrary kMixer{
    Mix_OpenAudio,    Mix_CloseAudio,  Mix_AllocateChannels, Mix_LoadWAV_RW,  Mix_FreeChunk,
    Mix_MasterVolume, Mix_Volume,      Mix_Playing,          Mix_GroupOldest, Mix_PlayChannelTimed,
    Mix_QuerySpec,    Mix_LoadMUS,     Mix_FreeMusic,        Mix_PlayMusic,   Mix_HaltMusic,
    Mix_VolumeMusic,  Mix_PausedMusic, Mix_PauseMusic,       Mix_ResumeMusic,
};
const MixerLibrary* opened = nullptr;

}  // namespace

const MixerLibrary* Mixer(std::string& why) {
  (void)why;
  opened = &kMixer;
  return opened;
}

const MixerLibrary* MixerIfOpened() {
  return opened;
}

}  // namespace engine
