/*
 * Moves the music from one theme to the next as a small state machine over `wanted_`, `playing_`
 * and `fade_`. Request records the wish, Advance fades the old theme down and calls Start at zero,
 * and later calls fade the new one in.
 */
#include "engine/audio/MusicSystem.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

MusicSystem::MusicSystem(std::unique_ptr<MusicOutput> output) : output_(std::move(output)) {}

void MusicSystem::Request(const std::string& theme) {
  if (theme == wanted_) return;
  wanted_ = theme;
  // Nothing heard yet: no need to wait for a fade-out.
  if (playing_.empty() || fade_ <= 0) Start();
}

void MusicSystem::Start() {
  // Set before the output and file checks, so the state moves on even when nothing can be heard.
  playing_ = wanted_;
  fade_ = 0;
  if (!output_) return;
  std::string file;
  if (!playing_.empty()) {
    file = World::Current().Require<Resources>().Locate(playing_, {".ogg"});
    if (file.empty()) Log::Warning("audio: no music file for theme '" + playing_ + "'");
  }
  output_->Play(file);
  output_->SetGain(Gain());
}

void MusicSystem::SetDucked(bool ducked) {
  ducked_ = ducked;
}

void MusicSystem::SetVolume(float volume, bool muted) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  muted_ = muted;
  if (output_) output_->SetGain(Gain());
}

void MusicSystem::Render() {
  Advance(Time::UnscaledDelta());
}

void MusicSystem::FocusChanged(bool focused) {
  paused_ = !focused;
  if (output_) output_->SetPaused(paused_);
}

void MusicSystem::Advance(float seconds) {
  // Fades and ducking stand still along with the stream.
  if (paused_) return;
  if (playing_ != wanted_) {
    // With kFadeOutS at 0.7, a frame of 0.07 s takes off 0.1. Asking for the old theme again
    // midway fades it back in from here.
    fade_ = std::max(0.0f, fade_ - seconds / kFadeOutS);
    if (fade_ <= 0) Start();
  } else if (!playing_.empty()) {
    fade_ = std::min(1.0f, fade_ + seconds / kFadeInS);
  }
  const float duck_target = ducked_ ? kDuckedGain : 1.0f;
  // Scaled to the distance between full and ducked, so the way takes kDuckS: 0.03 s moves the gain
  // by 0.07.
  const float duck_step = (1.0f - kDuckedGain) * seconds / kDuckS;
  duck_ = duck_ < duck_target ? std::min(duck_target, duck_ + duck_step)
                              : std::max(duck_target, duck_ - duck_step);
  if (output_) output_->SetGain(Gain());
}

float MusicSystem::Gain() const {
  return muted_ ? 0.0f : volume_ * fade_ * duck_;
}

}  // namespace engine
