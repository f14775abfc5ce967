#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

namespace engine {
namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

template <class Fn>
bool Find(void* library, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(dlsym(library, name));
  return out != nullptr;
}

MixerLibrary mixer{};
const MixerLibrary* opened = nullptr;

}  // namespace

const MixerLibrary* Mixer(std::string& why) {
  static std::string failure;
  static const bool loaded = [] {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* error = dlerror();
      failure = error ? error : std::string("cannot open ") + kLibrary;
      return false;
    }
    const bool all =
        Find(library, "Mix_OpenAudio", mixer.OpenAudio) &&
        Find(library, "Mix_CloseAudio", mixer.CloseAudio) &&
        Find(library, "Mix_AllocateChannels", mixer.AllocateChannels) &&
        Find(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW) &&
        Find(library, "Mix_FreeChunk", mixer.FreeChunk) &&
        Find(library, "Mix_MasterVolume", mixer.MasterVolume) && Find(library, "Mix_Volume", mixer.Volume) &&
        Find(library, "Mix_Playing", mixer.Playing) && Find(library, "Mix_GroupOldest", mixer.GroupOldest) &&
        Find(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed) &&
        Find(library, "Mix_QuerySpec", mixer.QuerySpec) && Find(library, "Mix_LoadMUS", mixer.LoadMUS) &&
        Find(library, "Mix_FreeMusic", mixer.FreeMusic) && Find(library, "Mix_PlayMusic", mixer.PlayMusic) &&
        Find(library, "Mix_HaltMusic", mixer.HaltMusic) &&
        Find(library, "Mix_VolumeMusic", mixer.VolumeMusic) &&
        Find(library, "Mix_PausedMusic", mixer.PausedMusic) &&
        Find(library, "Mix_PauseMusic", mixer.PauseMusic) &&
        Find(library, "Mix_ResumeMusic", mixer.ResumeMusic);
    if (!all) failure = std::string(kLibrary) + " lacks a function the game uses";
    return all;
  }();
  if (!loaded) why = failure;
  opened = loaded ? &mixer : nullptr;
  return opened;
}

const MixerLibrary* MixerIfOpened() {
  return opened;
}

}  // namespace engine
