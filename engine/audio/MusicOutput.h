// The audio seam for music: one looping stream at a time. The game's player decides what plays and how
// loud through MusicSystem; an output only does it. The mixer's output streams through SDL_mixer; tests
// put a recorder here.
#pragma once

#include <string>

namespace engine {

class MusicOutput {
 public:
  virtual ~MusicOutput() = default;
  /// Starts `file` from its beginning, looping for ever, in place of whatever played; "" stops.
  virtual void Play(const std::string& file) = 0;
  /// The stream's loudness, 0..1. Set every frame.
  virtual void SetGain(float gain) = 0;
  /// Holds the stream where it is, or lets it go on from there.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
