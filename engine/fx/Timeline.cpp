/*
 * Plays a list of clips against a clock that stops at `length`. Play resets the clock and the
 * per-clip run state, then ApplyAt handles the clips due at 0; after that OnFrame advances the
 * clock and calls ApplyAt again until Finish notifies. The clip codec at the end loads and saves
 * clips and refuses unknown actions.
 */
#include "engine/fx/Timeline.h"

#include <algorithm>
#include <array>

#include "engine/core/NestedFields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 5> kActions{"show", "hide", "move", "fade", "text"};

/// A fade's alpha may be written as a number; positions as [x, y] or [x, y, z].
struct AlphaOrPoint {
  Vec3& v;
};

}  // namespace

template <>
struct FieldCodec<AlphaOrPoint> {
  // A bare 0.5 is read as {0.5, 0, 0}, since a fade uses only x.
  static bool Read(AlphaOrPoint& p, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number()) {
      p.v = {j.get<float>(), 0, 0};
      return true;
    }
    return FieldCodec<Vec3>::Read(p.v, j, ctx);
  }
};

void Timeline::Play() {
  ++playback_;
  playing_ = true;
  time_ = 0;
  runs_.assign(clips.size(), ClipRun{});
  ApplyAt(0);
}

void Timeline::Stop() {
  if (playing_) Finish();
}

void Timeline::Finish() {
  // Cleared before the signal, so a handler can Play again and that new playback stands.
  playing_ = false;
  stopped_.Emit(*this);
}

void Timeline::OnFirstFrame() {
  if (play_on_awake) Play();
}

void Timeline::OnFrame() {
  if (!playing_) return;
  const float dt = Time::Delta();
  if (dt <= 0) return;
  // Clamped so that the last ApplyAt sees exactly `length`, not a time past it.
  time_ = std::min(time_ + dt, length);
  ApplyAt(time_);
  if (playing_ && time_ >= length) Finish();
}

// A search that found nothing is remembered too, so it is not repeated every frame.
Component* Timeline::Drawn(size_t index, bool with_text) {
  ClipRun& run = runs_[index];
  if (!run.looked_up) {
    run.looked_up = true;
    run.drawn = FindTinted(*clips[index].target, run.access, with_text);
  }
  return run.drawn.Get();
}

void Timeline::ApplyAt(float t) {
  // Showing an object runs its hooks, which may stop or restart this playback: then the rest waits.
  const unsigned playback = playback_;
  // Both sizes are checked because `clips` is public and may have changed since Play sized
  // `runs_`.
  for (size_t i = 0; i < clips.size() && i < runs_.size() && playing_ && playback == playback_; ++i) {
    const TimelineClip& clip = clips[i];
    if (runs_[i].done || t < clip.start) continue;
    if (!clip.target) {
      runs_[i].done = true;
      continue;
    }
    // With start 2 and duration 4, t = 3 gives progress 0.25, so a fade from 1 to 0 sets alpha
    // 0.75. A zero duration counts as complete at once.
    const float progress = clip.duration > 0 ? std::min((t - clip.start) / clip.duration, 1.0f) : 1.0f;
    // Marked before the target is touched: a hook that calls Play refills `runs_`, and this mark
    // must not land in the new playback.
    runs_[i].done = progress >= 1;
    SceneObject& target = *clip.target;
    if (clip.action == "show" || clip.action == "hide") {
      target.SetActive(clip.action == "show");
    } else if (clip.action == "move") {
      target.SetPosition(clip.from + (clip.to - clip.from) * progress);
    } else if (clip.action == "fade") {
      if (Component* c = Drawn(i, false))
        runs_[i].access.color(*c).a = Lerp(clip.from.x, clip.to.x, progress);
    } else if (clip.action == "text") {
      if (Component* c = Drawn(i, true)) *runs_[i].access.text(*c) = clip.text;
    }
  }
}

bool FieldCodec<TimelineClip>::Read(TimelineClip& v, const nlohmann::json& j, LoadContext& ctx) {
  // Read in place: the target reference resolves once the whole file is built.
  AlphaOrPoint from{v.from}, to{v.to};
  if (!ReadNested(
          j, ctx, "clips",
          {Nested("action", v.action), Nested("target", v.target), Nested("start", v.start),
           Nested("duration", v.duration), Nested("from", from), Nested("to", to), Nested("text", v.text)}))
    return false;
  if (std::find(kActions.begin(), kActions.end(), v.action) == kActions.end()) {
    ctx.Warn("clips.action", "unknown action '" + v.action + "' (show, hide, move, fade or text)");
    return false;
  }
  return true;
}

nlohmann::json FieldCodec<TimelineClip>::Write(const TimelineClip& v) {
  nlohmann::json j = {{"action", v.action},
                      {"target", FieldCodec<Ref<SceneObject>>::Write(v.target)},
                      {"start", v.start},
                      {"duration", v.duration}};
  if (v.action == "move")
    j["from"] = FieldCodec<Vec3>::Write(v.from), j["to"] = FieldCodec<Vec3>::Write(v.to);
  // Saved as plain numbers, which AlphaOrPoint reads back into x.
  if (v.action == "fade") j["from"] = v.from.x, j["to"] = v.to.x;
  if (v.action == "text") j["text"] = v.text;
  return j;
}

}  // namespace engine
