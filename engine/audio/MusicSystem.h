// What the music does, beside the effects: one theme at a time, by resource path ("music/menu").
// Asking for the theme that plays changes nothing, so it runs on across scene loads; asking for another
// fades the one playing out and then starts the new one from its start, fading in (SDL_mixer streams one
// piece of music at a time, so the change is a dip rather than an overlap). Ducking lowers the music
// under something the player should attend to; the player's music volume and mute scale it all. While
// the app has no focus the stream holds still. Fades run on unscaled time, so a paused game (time scale
// 0) still fades. Without an output (headless runs) every decision is still made and kept, and nothing
// is heard.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/MusicOutput.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

class MusicSystem : public RuntimeSystem {
 public:
  static constexpr float kFadeOutS = 0.7f;
  static constexpr float kFadeInS = 0.9f;
  /// How loud ducked music is, against its full level.
  static constexpr float kDuckedGain = 0.3f;
  /// How long ducking and coming back take.
  static constexpr float kDuckS = 0.3f;

  /// `output` may be null: silent.
  explicit MusicSystem(std::unique_ptr<MusicOutput> output);

  /// The theme to play; "" for none. A theme whose file cannot be found is one warning and silence.
  void Request(const std::string& theme);
  /// Lowers the music (true) or brings it back (false).
  void SetDucked(bool ducked);
  /// The music volume (0..1, clamped) and mute.
  void SetVolume(float volume, bool muted);
  /// Frame step 7: advances the fades by the frame's unscaled time.
  void Render() override;
  /// Holds the stream while the app has no focus.
  void FocusChanged(bool focused) override;
  /// Advances the fades by `seconds` and hands the output its gain.
  void Advance(float seconds);

  /// The theme the output plays now (during a change, the old one until it has faded out).
  const std::string& Playing() const { return playing_; }
  /// The theme asked for last.
  const std::string& Wanted() const { return wanted_; }
  /// The gain the output has now: volume × fade × duck, 0 while muted.
  float Gain() const;
  float Volume() const { return volume_; }
  bool Muted() const { return muted_; }
  bool Paused() const { return paused_; }

 private:
  void Start();

  std::unique_ptr<MusicOutput> output_;
  std::string wanted_;
  std::string playing_;
  float fade_ = 0;  // 0..1: the theme's own fade
  float duck_ = 1;  // kDuckedGain..1
  bool ducked_ = false;
  float volume_ = 1;
  bool muted_ = false;
  bool paused_ = false;
};

}  // namespace engine
