#include "engine/audio/MixerMusic.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool MixerOpen() {
  return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

}  // namespace

MixerMusic::~MixerMusic() {
  if (!music_) return;
  if (MixerOpen()) Mix_HaltMusic();
  Mix_FreeMusic(music_);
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
  if (!MixerOpen()) return;
  if (started_ != file_) {
    started_ = file_;
    if (music_) {
      Mix_HaltMusic();
      Mix_FreeMusic(music_);
      music_ = nullptr;
    }
    if (!file_.empty()) {
      music_ = Mix_LoadMUS(file_.c_str());
      if (!music_)
        Log::Warning("audio: cannot read music '" + file_ + "': " + Mix_GetError());
      else if (Mix_PlayMusic(music_, -1) != 0)
        Log::Warning("audio: cannot play music '" + file_ + "': " + Mix_GetError());
    }
  }
  Mix_VolumeMusic(static_cast<int>(std::lround(gain_ * MIX_MAX_VOLUME)));
  if (!music_) return;
  if (paused_ && !Mix_PausedMusic())
    Mix_PauseMusic();
  else if (!paused_ && Mix_PausedMusic())
    Mix_ResumeMusic();
}

}  // namespace engine
