// One-shot sound: PlayOneShot mixes the clip on a free channel of the audio system, so effects
// overlap. Without a sound device, or without an audio system at all (a bare test runtime), everything
// still runs silently. Every one-shot is recorded (AudioLog), heard or not, so tests can follow sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

/// A clip by resource path ("sounds/jump"), found under the assets or generated folders.
struct AudioClipRef {
  std::string path;
  mutable int handle = -1;  // audio-system cache slot
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const AudioClipRef& o) const { return path == o.path; }
};

/// A clip is written as its resource path, or null for none.
template <>
struct FieldCodec<AudioClipRef> {
  static bool Read(AudioClipRef& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
      v = {};
      return true;
    }
    if (!j.is_string()) return false;
    v = {j.get<std::string>()};
    return true;
  }
  static nlohmann::json Write(const AudioClipRef& v) {
    return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path);
  }
};

class AudioSource : public Component {
 public:
  float volume = 1;

  /// Plays `clip` once at `volume` x `volume_scale` beside whatever is already playing; records it.
  /// An empty clip is nothing: not heard, not recorded.
  void PlayOneShot(const AudioClipRef& clip, float volume_scale = 1);
};

struct PlayedSound {
  std::string clip;
  float volume;   // the source's volume times the one-shot's scale
  int64_t frame;  // Time::FrameCount() when played
};

class AudioLog {
 public:
  /// One-shots since the last Clear(), oldest first (a very long run keeps only the latest few thousand).
  static const std::vector<PlayedSound>& Played();
  static void Clear();
  static void Record(PlayedSound sound);
};

}  // namespace engine
