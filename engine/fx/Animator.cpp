/*
 * Plays keyframed states on the owning object: each frame it takes at most one transition,
 * advances the time, fires the events passed and poses the object. Play enters a state and poses
 * at once, both for callers and for transitions. Apply samples the keys and combines them with the
 * position, scale, rotation and colour the object had at the first pose, so poses never add up
 * from frame to frame. The codecs at the end read and write states, keys, transitions and events
 * as JSON.
 */
#include "engine/fx/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NestedFields.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Needs at least one key, which Apply checks, and keys in rising time order. Between keys at 0 and
// 2, t = 0.5 gives u = 0.25, a quarter of the way from the first to the second. Times outside the
// keys hold the nearest end.
AnimationKey Sample(const std::vector<AnimationKey>& keys, float t) {
  if (t <= keys.front().time) return keys.front();
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const AnimationKey& a = keys[i];
    const AnimationKey& b = keys[i + 1];
    // Two later keys with the same time make a hard cut: just before it the first is blended
    // towards, and from that time on the blend starts at the second.
    if (t >= b.time) continue;
    const float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
    AnimationKey k;
    k.time = t;
    k.scale = a.scale + (b.scale - a.scale) * u;
    k.offset = a.offset + (b.offset - a.offset) * u;
    k.rotation = Lerp(a.rotation, b.rotation, u);
    k.color = {Lerp(a.color.r, b.color.r, u), Lerp(a.color.g, b.color.g, u), Lerp(a.color.b, b.color.b, u),
               Lerp(a.color.a, b.color.a, u)};
    return k;
  }
  return keys.back();
}

// Looks at the raw JSON, because a parsed key no longer shows whether a member was given or
// defaulted.
bool AnyKeyHas(const nlohmann::json& state, const char* member) {
  auto keys = state.find("keys");
  if (keys == state.end() || !keys->is_array()) return false;
  return std::any_of(keys->begin(), keys->end(),
                     [member](const nlohmann::json& k) { return k.is_object() && k.contains(member); });
}

}  // namespace

// The first state of a name wins. The pointer leads into `states`, so it holds only until that
// list changes.
const AnimationState* Animator::Find(const std::string& name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationState* Animator::Current() const {
  // The state Play chose, by its place, so that frames look no name up; the name guards against a
  // list changed since.
  if (current_index_ < states.size() && states[current_index_].name == current_)
    return &states[current_index_];
  const AnimationState* s = Find(current_);
  // Stores the place found, or kNoState when the name is gone, so that the next call can take the
  // short way again.
  current_index_ = s ? static_cast<size_t>(s - states.data()) : kNoState;
  return s;
}

// Restarts the state even when it is already current. An unknown name only warns and leaves the
// current state playing.
void Animator::Play(const std::string& state, float normalized_time) {
  const AnimationState* s = Find(state);
  if (!s) {
    Log::Warning("Animator on '" + Owner().Path() + "': no state '" + state + "'");
    return;
  }
  current_ = s->name;
  current_index_ = static_cast<size_t>(s - states.data());
  const float n = std::max(normalized_time, 0.0f);
  // For a length of 2, a start of 1.5 gives time 3 when looping, in the second loop, and 2
  // otherwise, the end. A state without length stays at 0.
  time_ = s->length > 0 ? (s->loop ? n : std::min(n, 1.0f)) * s->length : 0;
  // Lets the next FireEvents include an event lying exactly at the starting time, which no earlier
  // frame could have fired.
  just_entered_ = true;
  Apply();
}

void Animator::SetBool(const std::string& parameter, bool value) {
  for (auto& [name, v] : parameters_)
    if (name == parameter) {
      v = value;
      return;
    }
  parameters_.emplace_back(parameter, value);
}

// A parameter never set reads as false, so a transition that waits for false can fire before any
// SetBool.
bool Animator::GetBool(const std::string& parameter) const {
  for (const auto& [name, v] : parameters_)
    if (name == parameter) return v;
  return false;
}

// Goes past 1 in a looping state: 2.5 means halfway through the third loop.
float Animator::NormalizedTime() const {
  const AnimationState* s = Current();
  return s && s->length > 0 ? time_ / s->length : 0;
}

void Animator::OnEnable() {
  if (!checked_) {
    checked_ = true;
    for (const auto& t : transitions)
      if (!Find(t.to))
        Log::Warning("Animator on '" + Owner().Path() + "': transition to unknown state '" + t.to + "'");
  }
  // Enabling again resumes the state and time it had; only the first start picks a state.
  if (!current_.empty()) return;
  if (!default_state.empty())
    Play(default_state);
  else if (!states.empty())
    Play(states.front().name);
}

void Animator::OnFrame() {
  const float dt = Time::Delta() * speed;
  // With time stopped or a speed of zero or less, transitions and events wait too, not just the
  // pose.
  if (dt <= 0) return;
  // The first match in list order wins. Skipping the current state keeps a lasting condition from
  // restarting it each frame, and the Find keeps Play from warning each frame about an unknown
  // target.
  for (const auto& t : transitions)
    if ((t.from.empty() || t.from == "*" || t.from == current_) && t.to != current_ &&
        GetBool(t.parameter) == t.value && Find(t.to)) {
      Play(t.to);
      break;
    }
  const AnimationState* s = Current();
  if (!s) return;
  const float before = time_;
  time_ += dt;
  // Once held at the end, `before` and `time_` are equal, so an event at the end fires on arrival
  // and not again.
  if (!s->loop) time_ = std::min(time_, s->length);
  const bool from_start = just_entered_;
  // Cleared before the events fire, because an event's operation may call Play, which sets it
  // again for the new state.
  just_entered_ = false;
  FireEvents(before, time_, from_start);
  if (pose_interval > 0) {
    // With an interval of 0.1, elapsed times from 0.3 up to 0.4 share step 3 and pose once. Time
    // and events still advance every frame; only the pose is held back.
    const auto step = static_cast<int64_t>(std::floor(Time::Elapsed() / pose_interval));
    if (step == pose_step_) return;
    pose_step_ = step;
  }
  Apply();
}

void Animator::FireEvents(float before, float after, bool inclusive) {
  if (events.empty()) return;
  const AnimationState* s = Current();
  if (!s || s->length <= 0) return;
  const std::string& state = s->name;
  const float from = before / s->length, to = after / s->length;
  const bool loop = s->loop;
  for (size_t i = 0; i < events.size(); ++i) {
    const AnimatorEvent& e = events[i];
    if (e.state != state) continue;
    // The latest passage of the event's time at or before `to` (one per loop when looping).
    const float at = loop ? e.normalized_time + std::floor(to - e.normalized_time) : e.normalized_time;
    // `at` is negative when a looping event has not come up yet in the first loop: 0.5 with `to`
    // at 0.2 gives -0.5.
    if (at < 0 || at > to || at < from || (at == from && !inclusive)) continue;
    Invoke(i);
    if (current_ != state) return;  // the operation switched state: the rest belong to the old one
  }
}

void Animator::Invoke(size_t event_index) {
  const std::string operation = events[event_index].operation;
  // Collected first: the operation may add or remove components. In the room of the last event's
  // list, so that a looping state's events allocate nothing (an event from an operation gets its own).
  auto receivers = std::move(receivers_);
  receivers.clear();
  // Only components on this object itself are asked, not those of its children.
  for (const auto& c : Owner().Components())
    if (c->IsAlive())
      if (const OperationInfo* op = c->Type().FindOperation(operation, ValueKind::kNone))
        receivers.emplace_back(c.get(), op);
  if (receivers.empty()) {
    // Logged once per event, as a looping state would otherwise repeat the error on each pass.
    if (std::find(unanswered_events_.begin(), unanswered_events_.end(), event_index) ==
        unanswered_events_.end()) {
      unanswered_events_.push_back(event_index);
      Log::Error("Animator on '" + Owner().Path() + "': event operation '" + operation + "' has no receiver");
    }
    receivers_ = std::move(receivers);
    return;
  }
  for (auto& [c, op] : receivers)
    if (c) {
      // The place is only named in the warning for an operation that wants an argument.
      const std::string where =
          op->argument == ValueKind::kNone ? std::string() : "animation event on '" + Owner().Path() + "'";
      InvokeOperation(*c, *op, {}, where);
    }
  // Hands the list's room back for the next event.
  receivers_ = std::move(receivers);
}

// Runs once, before the first pose changes anything. Later poses start from these values, so
// changes made elsewhere to an animated channel are overwritten by the next pose.
void Animator::TakeBase() {
  base_taken_ = true;
  const SceneObject& o = Owner();
  base_position_ = o.LocalPosition();
  base_scale_ = o.LocalScale();
  base_rotation_ = o.LocalRotation();
  tinted_ = FindTinted(o, tint_);
  if (tinted_) base_color_ = tint_.color(*tinted_);
}

void Animator::Apply() {
  const AnimationState* s = Current();
  if (!s || s->keys.empty()) return;
  if (!base_taken_) TakeBase();
  // Wraps only the sampling time: time 5 in a loop of length 2 samples at 1. `time_` itself keeps
  // growing, which FireEvents needs to tell loops apart.
  const float t = s->loop && s->length > 0 ? std::fmod(time_, s->length) : time_;
  const AnimationKey k = Sample(s->keys, t);
  SceneObject& o = Owner();
  // Scale and colour multiply the base while offset and rotation add to it: a base scale of 2 with
  // a key of 1.5 gives 3. A channel the state does not animate is not touched and keeps its last
  // value.
  if (s->animate_scale)
    o.SetLocalScale({base_scale_.x * k.scale.x, base_scale_.y * k.scale.y, base_scale_.z * k.scale.z});
  if (s->animate_offset) o.SetLocalPosition(base_position_ + Vec3(k.offset));
  if (s->animate_rotation) o.SetLocalRotation(base_rotation_ + k.rotation);
  if (s->animate_color && tinted_) {
    const Color& b = base_color_;
    tint_.color(*tinted_) = {b.r * k.color.r, b.g * k.color.g, b.b * k.color.b, b.a * k.color.a};
  }
}

// Reads into a copy, so that a failure leaves `v` as it was; the other codecs here do the same.
bool FieldCodec<AnimationKey>::Read(AnimationKey& v, const nlohmann::json& j, LoadContext& ctx) {
  AnimationKey out = v;
  if (!ReadNested(j, ctx, "keys",
                  {Nested("time", out.time), Nested("scale", out.scale), Nested("offset", out.offset),
                   Nested("rotation", out.rotation), Nested("color", out.color)}))
    return false;
  v = out;
  return true;
}

nlohmann::json FieldCodec<AnimationKey>::Write(const AnimationKey& v) {
  return {{"time", v.time},
          {"scale", FieldCodec<Vec3>::Write(v.scale)},
          {"offset", FieldCodec<Vec2>::Write(v.offset)},
          {"rotation", v.rotation},
          {"color", FieldCodec<Color>::Write(v.color)}};
}

bool FieldCodec<AnimationState>::Read(AnimationState& v, const nlohmann::json& j, LoadContext& ctx) {
  AnimationState out = v;
  if (!ReadNested(
          j, ctx, "states",
          {Nested("name", out.name), Nested("length", out.length), Nested("loop", out.loop),
           Nested("keys", out.keys), Nested("animate_scale", out.animate_scale),
           Nested("animate_offset", out.animate_offset), Nested("animate_rotation", out.animate_rotation),
           Nested("animate_color", out.animate_color)}))
    return false;
  const std::pair<const char*, bool*> channels[] = {{"scale", &out.animate_scale},
                                                    {"offset", &out.animate_offset},
                                                    {"rotation", &out.animate_rotation},
                                                    {"color", &out.animate_color}};
  // A flag the file leaves out is on when some key has that member: a single key with "scale"
  // animates scale. A flag that is given stands, even false over keys that have the member.
  for (const auto& [member, flag] : channels)
    if (!j.contains(std::string("animate_") + member)) *flag = AnyKeyHas(j, member);
  v = std::move(out);
  return true;
}

nlohmann::json FieldCodec<AnimationState>::Write(const AnimationState& v) {
  // The flags are written in full because written keys carry every member; without them, reading
  // back would turn on all four channels.
  return {{"name", v.name},
          {"length", v.length},
          {"loop", v.loop},
          {"keys", FieldCodec<std::vector<AnimationKey>>::Write(v.keys)},
          {"animate_scale", v.animate_scale},
          {"animate_offset", v.animate_offset},
          {"animate_rotation", v.animate_rotation},
          {"animate_color", v.animate_color}};
}

bool FieldCodec<AnimatorTransition>::Read(AnimatorTransition& v, const nlohmann::json& j, LoadContext& ctx) {
  AnimatorTransition out = v;
  if (!ReadNested(j, ctx, "transitions",
                  {Nested("from", out.from), Nested("to", out.to), Nested("parameter", out.parameter),
                   Nested("value", out.value)}))
    return false;
  v = std::move(out);
  return true;
}

nlohmann::json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& v) {
  // An empty "from" or "*" matches any current state in OnFrame.
  return {{"from", v.from}, {"to", v.to}, {"parameter", v.parameter}, {"value", v.value}};
}

bool FieldCodec<AnimatorEvent>::Read(AnimatorEvent& v, const nlohmann::json& j, LoadContext& ctx) {
  AnimatorEvent out = v;
  if (!ReadNested(j, ctx, "events",
                  {Nested("state", out.state), Nested("normalized_time", out.normalized_time),
                   Nested("operation", out.operation)}))
    return false;
  v = std::move(out);
  return true;
}

nlohmann::json FieldCodec<AnimatorEvent>::Write(const AnimatorEvent& v) {
  // The time is a share of the state's length: 0.5 in a state of length 2 falls at time 1.
  return {{"state", v.state}, {"normalized_time", v.normalized_time}, {"operation", v.operation}};
}

}  // namespace engine
