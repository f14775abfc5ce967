// The cutscene player: timed tracks that show, hide, move and fade objects and set texts, played on
// scaled time. `Stopped()` fires once per playback, when it ends on its own or is stopped. Clips run
// in list order; a clip whose target is gone is skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/fx/Tint.h"

namespace engine {

class SceneObject;

struct TimelineClip {
  std::string action;  // "show", "hide", "move", "fade", "text"
  Ref<SceneObject> target;
  float start = 0;     // seconds
  float duration = 0;  // move and fade run over this time; show/hide/text are instant
  Vec3 from, to;       // move: world positions; fade: from.x -> to.x alpha (a file may give a number)
  std::string text;    // text: the label's new text
};

class Timeline : public Component {
 public:
  std::vector<TimelineClip> clips;
  float length = 10;  // seconds; playback stops on its own at the end
  bool play_on_awake = true;

  /// Starts from time 0 (again, when already playing: that playback ends without a notification) and
  /// applies the clips due at 0 at once.
  void Play();
  /// Ends the playback early and notifies; nothing when not playing.
  void Stop();
  bool IsPlaying() const { return playing_; }
  /// Seconds into the current (or last) playback.
  float TimeSeconds() const { return time_; }
  /// Fires once per playback, when it ends or is stopped; a handler may Play again.
  Signal<Timeline&>& Stopped() { return stopped_; }

  /// Starts a playback when `play_on_awake`.
  void OnFirstFrame() override;
  /// Advances on scaled time and ends the playback at `length`.
  void OnFrame() override;

 private:
  struct ClipRun {
    bool done = false;
    bool looked_up = false;  // the tint or label of the target has been searched for
    Ref<Component> drawn;    // what a fade or text clip writes to
    TintAccess access;
  };
  void ApplyAt(float t);
  Component* Drawn(size_t index, bool with_text);
  void Finish();

  bool playing_ = false;
  unsigned playback_ = 0;  // counts Play calls, so a restart from inside a clip is noticed
  float time_ = 0;
  std::vector<ClipRun> runs_;  // one per clip, for the current playback
  Signal<Timeline&> stopped_;
};

template <>
struct FieldCodec<TimelineClip> {
  static bool Read(TimelineClip& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const TimelineClip& v);
};

}  // namespace engine
