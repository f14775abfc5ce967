// One-shot sound: PlayOneShot mixes the clip on a free channel, so effects overlap. Without a sound
// device everything still runs silently. Every one-shot is recorded for tests (AudioLog).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// A clip by resource path ("sounds/jump"), found under the assets or generated folders.
struct AudioClipRef {
  std::string path;
  mutable int handle = -1;  // audio-system cache slot
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const AudioClipRef& o) const { return path == o.path; }
};

class AudioSource : public Component {
 public:
  float volume = 1;

  void PlayOneShot(const AudioClipRef& clip, float volume_scale = 1);
};

struct PlayedSound {
  std::string clip;
  float volume;
  int64_t frame;  // Time::FrameCount() when played
};

class AudioLog {
 public:
  /// One-shots since the last Clear(), oldest first.
  static const std::vector<PlayedSound>& Played();
  static void Clear();
  static void Record(PlayedSound sound);
};

}  // namespace engine
