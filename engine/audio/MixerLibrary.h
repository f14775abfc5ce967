// SDL_mixer, opened when the audio device is: the game does not link it, so that it and the codec and
// sound-server libraries it pulls in are not loaded before the first frame is shown. Its functions are
// looked up once, by name, from the library Debian installs.
#pragma once

#include <string>

struct Mix_Chunk;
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
};

/// The library, opened on the first call; nullptr (and why, in `why`) when it cannot be opened or
/// lacks a function. Never closed: chunks and the device may outlive any one user.
const MixerLibrary* Mixer(std::string& why);

}  // namespace engine
