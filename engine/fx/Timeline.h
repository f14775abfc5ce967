// The cutscene player: timed tracks that show, hide, move and fade objects and set texts, played on
// scaled time. `stopped` fires once when playback ends on its own, is stopped, or is skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {

class SceneObject;

struct TimelineClip {
  std::string action;       // "show", "hide", "move", "fade", "text"
  Ref<SceneObject> target;
  float start = 0;          // seconds
  float duration = 0;       // move and fade run over this time; show/hide/text are instant
  Vec3 from, to;            // move: positions; fade: from.x -> to.x alpha
  std::string text;         // text: the label's new text
};

class Timeline : public Component {
 public:
  std::vector<TimelineClip> clips;
  float length = 10;        // seconds; playback stops on its own at the end
  bool play_on_awake = true;

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  float TimeSeconds() const { return time_; }
  /// Fires once per playback, when it ends or is stopped.
  Signal<Timeline&>& Stopped() { return stopped_; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void ApplyAt(float t);
  bool playing_ = false;
  float time_ = 0;
  Signal<Timeline&> stopped_;
};

}  // namespace engine
