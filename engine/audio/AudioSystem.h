// The sound device and the clip cache, over SDL_mixer (opened with the device: MixerLibrary). It opens the
// platform's audio; when that fails (no sound device: SDL picks ALSA and opening fails) it re-initialises SDL
// audio on the dummy driver, and if even that fails it stays closed. Either way Play is harmless and the game
// runs on silently. Clips are loaded once per resource path and kept until the system goes. The player's
// effects volume and mute are the mixer's master volume, so they reach every channel, playing or not; while
// muted nothing is mixed at all.
//
// A window's audio opens late: on a machine without a sound device SDL's probing (PulseAudio, then
// ALSA, whose hot-plug thread is joined on failure) takes a tenth of a second or more, which the first
// frame shown should not wait for.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/RuntimeSystem.h"

struct Mix_Chunk;

namespace engine {
struct MixerLibrary;
}

namespace engine {

class AudioSystem : public RuntimeSystem {
 public:
  /// Enough channels that the game's short effects never cut each other off.
  static constexpr int kChannels = 16;

  /// `silent`: open the dummy driver straight away (headless runs never touch a device).
  /// `deferred`: open the device at the second frame's render step, after the first frame was shown,
  /// or at the first sound if that comes sooner.
  explicit AudioSystem(bool silent, bool deferred = false);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The mixer is open, perhaps on the dummy driver; false while a deferred opening waits.
  bool IsOpen() const { return open_; }
  /// Frame step 7: opens a deferred device once the first frame has been drawn.
  void Render() override;
  /// SDL's audio driver in use ("pulseaudio", "alsa", "dummy"), or "" while closed.
  const std::string& DriverName() const { return driver_; }
  /// Mixes `clip` once at `volume` (0..1) on a free channel, or on the oldest one when all are busy.
  /// A clip that cannot be found or read is one warning, the first time, and then silence.
  void Play(const AudioClipRef& clip, float volume);
  /// Channels with a clip in progress.
  int PlayingCount() const;

  /// The effects volume (0..1, clamped) and mute, for everything mixed from now on and what plays now.
  void SetVolume(float volume, bool muted);
  /// As last set (1 until the settings set it).
  float Volume() const { return volume_; }
  /// As last set.
  bool Muted() const { return muted_; }
  /// The master volume the mixer reports (0..1); 0 while muted, and the set volume while closed.
  float MixerVolume() const;

 private:
  struct Clip {
    std::string path;
    Mix_Chunk* chunk = nullptr;  // nullptr: missing or unreadable, already reported
  };
  void OpenDevice(bool silent);
  void ApplyVolume() const;
  bool Open(const char* forced_driver, std::string& why);
  int Slot(const AudioClipRef& clip);

  const MixerLibrary* mixer_ = nullptr;  // SDL_mixer, once the device was tried
  std::vector<Clip> clips_;
  bool sdl_audio_ = false;  // holds a reference on SDL's audio subsystem
  bool open_ = false;       // holds a reference on the mixer
  bool deferred_ = false;   // the device is still to be opened
  int renders_ = 0;
  std::string driver_;
  float volume_ = 1;
  bool muted_ = false;
};

}  // namespace engine
