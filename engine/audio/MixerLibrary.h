// SDL_mixer's functions as the audio system and the music stream call them. It is linked, not opened at
// run time: loading it after the first frame saved about a millisecond of launch, while the browser
// build links it statically and a package would lose the dependency its tools read from the binary.
#pragma once

#include <string>

struct Mix_Chunk;
struct _Mix_Music;
struct SDL_RWops;

namespace engine {

struct MixerLibrary {
  int (*OpenAudio)(int frequency, unsigned short format, int channels, int chunk_size);
  void (*CloseAudio)();
  int (*AllocateChannels)(int count);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int free_source);
  void (*FreeChunk)(Mix_Chunk* chunk);
  int (*MasterVolume)(int volume);
  int (*Volume)(int channel, int volume);
  int (*Playing)(int channel);
  int (*GroupOldest)(int tag);
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int (*QuerySpec)(int* frequency, unsigned short* format, int* channels);
  _Mix_Music* (*LoadMUS)(const char* file);
  void (*FreeMusic)(_Mix_Music* music);
  int (*PlayMusic)(_Mix_Music* music, int loops);
  int (*HaltMusic)();
  int (*VolumeMusic)(int volume);
  int (*PausedMusic)();
  void (*PauseMusic)();
  void (*ResumeMusic)();
};

/// The library; never nullptr now that it is linked (`why` stays as it is). Kept as a result so that
/// callers treat a missing mixer as they treat a missing sound device.
const MixerLibrary* Mixer(std::string& why);
/// The library once a call to Mixer has asked for it; nullptr before (no sound was opened yet).
const MixerLibrary* MixerIfOpened();

}  // namespace engine
