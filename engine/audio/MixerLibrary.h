// SDL_mixer, opened when the audio device is: the game does not link it, so that it and the codec and
// sound-server libraries it pulls in are not loaded before the first frame is shown. Its functions are
// looked up once, by name, from the library Debian installs.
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

/// The library, opened on the first call; nullptr (and why, in `why`) when it cannot be opened or
/// lacks a function. Never closed: chunks and the device may outlive any one user.
const MixerLibrary* Mixer(std::string& why);
/// The library if a call to Mixer has opened it already; nullptr before (it is not opened here).
const MixerLibrary* MixerIfOpened();

}  // namespace engine
