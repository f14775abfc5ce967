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

}  // namespace

const MixerLibrary* Mixer(std::string& why) {
  static MixerLibrary mixer{};
  static std::string failure;
  static const bool loaded = [] {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* error = dlerror();
      failure = error ? error : std::string("cannot open ") + kLibrary;
      return false;
    }
    const bool all = Find(library, "Mix_OpenAudio", mixer.OpenAudio) &&
                     Find(library, "Mix_CloseAudio", mixer.CloseAudio) &&
                     Find(library, "Mix_AllocateChannels", mixer.AllocateChannels) &&
                     Find(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW) &&
                     Find(library, "Mix_FreeChunk", mixer.FreeChunk) &&
                     Find(library, "Mix_MasterVolume", mixer.MasterVolume) &&
                     Find(library, "Mix_Volume", mixer.Volume) && Find(library, "Mix_Playing", mixer.Playing) &&
                     Find(library, "Mix_GroupOldest", mixer.GroupOldest) &&
                     Find(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed);
    if (!all) failure = std::string(kLibrary) + " lacks a function the game uses";
    return all;
  }();
  if (!loaded) why = failure;
  return loaded ? &mixer : nullptr;
}

}  // namespace engine
