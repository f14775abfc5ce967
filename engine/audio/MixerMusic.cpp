/*
 * Keeps the wanted file, gain and pause state, and brings SDL_mixer's stream into line with them.
 * The setters store their value and call Sync, which returns early while the device is closed, so
 * a later call catches up.
 */
#include "engine/audio/MixerMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The library opened by the AudioSystem, while its device is open; nullptr otherwise.
const MixerLibrary* OpenMixer() {
  const MixerLibrary* mixer = MixerIfOpened();
  // QuerySpec returns how often the device has been opened, 0 when it is closed, and accepts null
  // for values nobody needs.
  return mixer && mixer->QuerySpec(nullptr, nullptr, nullptr) != 0 ? mixer : nullptr;
}

}  // namespace

MixerMusic::~MixerMusic() {
  if (!music_) return;
  // A stream was made, so the library is open.
  const MixerLibrary& mixer = *MixerIfOpened();
  if (mixer.QuerySpec(nullptr, nullptr, nullptr) != 0) mixer.HaltMusic();
  mixer.FreeMusic(music_);
}

void MixerMusic::Play(const std::string& file) {
  file_ = file;
  started_.clear();
  Sync();
}

void MixerMusic::SetGain(float gain) {
  gain_ = std::clamp(gain, 0.0f, 1.0f);
  Sync();
}

void MixerMusic::SetPaused(bool paused) {
  paused_ = paused;
  Sync();
}

void MixerMusic::Sync() {
  const MixerLibrary* mixer = OpenMixer();
  if (!mixer) return;
  if (started_ != file_) {
    // Set before the load, so a file that fails gives one warning instead of another on each
    // frame's SetGain.
    started_ = file_;
    if (music_) {
      mixer->HaltMusic();
      mixer->FreeMusic(music_);
      music_ = nullptr;
    }
    if (!file_.empty()) {
      music_ = mixer->LoadMUS(file_.c_str());
      if (!music_)
        Log::Warning("audio: cannot read music '" + file_ + "': " + SDL_GetError());
      else if (mixer->PlayMusic(music_, -1) != 0)
        Log::Warning("audio: cannot play music '" + file_ + "': " + SDL_GetError());
    }
  }
  // Scales to SDL_mixer's whole steps: a gain of 0.5 becomes 64 of 128.
  mixer->VolumeMusic(static_cast<int>(std::lround(gain_ * MIX_MAX_VOLUME)));
  if (!music_) return;
  if (paused_ && !mixer->PausedMusic())
    mixer->PauseMusic();
  else if (!paused_ && mixer->PausedMusic())
    mixer->ResumeMusic();
}

}  // namespace engine
