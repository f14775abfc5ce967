// Music through SDL_mixer's one music stream (Mix_Music), decoded as it plays rather than held whole in
// memory. The mixer is opened by the AudioSystem, perhaps a few frames late: until it is open the
// output keeps what it was asked for, and the first call after the opening (the gain, set every frame)
// starts it.
#pragma once

#include <string>

#include "engine/audio/MusicOutput.h"

struct _Mix_Music;

namespace engine {

class MixerMusic final : public MusicOutput {
 public:
  MixerMusic() = default;
  ~MixerMusic() override;
  MixerMusic(const MixerMusic&) = delete;
  MixerMusic& operator=(const MixerMusic&) = delete;

  void Play(const std::string& file) override;
  void SetGain(float gain) override;
  void SetPaused(bool paused) override;

 private:
  /// Starts the wanted file once the mixer is open.
  void Sync();

  std::string file_;     // wanted
  std::string started_;  // what the stream holds
  _Mix_Music* music_ = nullptr;
  float gain_ = 1;
  bool paused_ = false;
};

}  // namespace engine
