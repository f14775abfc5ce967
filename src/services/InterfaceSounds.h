// The interface's own sounds, beside the sound manager's eight effects: a soft click for a clicked
// button and a tick for a highlight the keys or pad move, both quieter than any effect. They play on the
// audio source of this component's object, so the effects volume and mute govern them too. It lives on
// the music player's persistent object; the first one created hears the UI, later ones stay quiet.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
enum class UiCue;
}

namespace sparkroll {

class InterfaceSounds : public engine::Component {
 public:
  /// The one that hears the UI.
  static inline engine::Ref<InterfaceSounds> instance;

  /// For a clicked button ("sounds/click").
  engine::AudioClipRef click;
  /// For a highlight moved by keys or pad ("sounds/tick").
  engine::AudioClipRef tick;

  /// Takes the object's audio source and becomes the UI's cue sink.
  void OnCreate() override;
  /// Stops hearing the UI.
  void OnDestroy() override;
  /// Plays the sound of `cue`.
  void Play(engine::UiCue cue);

 private:
  engine::Ref<engine::AudioSource> source_;
};

}  // namespace sparkroll
