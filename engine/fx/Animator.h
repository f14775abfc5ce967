// A small state machine of keyframed animations. States are written in data: each animates the local
// scale, position offset, rotation and colour (of a SpriteRenderer or Image on the object) over
// `length` seconds of scaled time, looping or holding its last frame. Transitions switch state when a
// bool parameter has a given value; events call a named operation on the object at a normalised time.
// Key values are relative to the object as placed (taken when the animator first applies a pose):
// scale and colour multiply, offset and rotation add, so one animation serves objects placed anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fx/Tint.h"

namespace engine {

struct OperationInfo;

struct AnimationKey {
  float time = 0;  // seconds into the state
  Vec3 scale{1, 1, 1};
  Vec2 offset;
  float rotation = 0;
  Color color{1, 1, 1, 1};
};

struct AnimationState {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationKey> keys;  // in time order; empty: the state changes nothing
  // Which channels the keys drive; a channel left alone stays free for game code. Read from a file,
  // each defaults to whether any key writes that value.
  bool animate_scale = true;
  bool animate_offset = true;
  bool animate_rotation = true;
  bool animate_color = false;
};

struct AnimatorTransition {
  std::string from;  // "" or "*": any state
  std::string to;
  std::string parameter;
  bool value = true;
};

struct AnimatorEvent {
  std::string state;
  float normalized_time = 1;  // each loop of a looping state
  std::string operation;      // a registered operation without argument on this object
};

class Animator : public Component {
 public:
  std::vector<AnimationState> states;
  std::vector<AnimatorTransition> transitions;  // the first that applies wins, one switch a frame
  std::vector<AnimatorEvent> events;
  std::string default_state;  // "": the first state
  float speed = 1;
  // Above 0: the pose changes only on the frames where the scene clock passes a multiple of this many
  // seconds, the same frames for every animator with the same interval. Slow ambient motion posed a few
  // times a second then redraws a few frames a second instead of every frame.
  float pose_interval = 0;

  /// Switches to `state` at the normalised time of its length (a looping state takes any amount, so
  /// 7.25 is a quarter into a loop) and applies its pose at once. An unknown state is a warning.
  void Play(const std::string& state, float normalized_time = 0);
  /// Takes effect on transitions at the next frame.
  void SetBool(const std::string& parameter, bool value);
  /// False for a parameter never set.
  bool GetBool(const std::string& parameter) const;
  const std::string& CurrentState() const { return current_; }
  /// Time in the current state as a fraction of its length (beyond 1 for a looping state).
  float NormalizedTime() const;

  /// Starts the default state unless a state is already playing.
  void OnEnable() override;
  /// Transitions, then time, events and the pose.
  void OnFrame() override;

 private:
  const AnimationState* Find(const std::string& name) const;
  const AnimationState* Current() const;
  void TakeBase();
  void Apply();
  /// Events passed between the two times; one exactly at `before` only when `inclusive`.
  void FireEvents(float before, float after, bool inclusive);
  void Invoke(size_t event_index);

  static constexpr size_t kNoState = static_cast<size_t>(-1);
  std::string current_;
  mutable size_t current_index_ = kNoState;  // where current_ was found in `states`
  float time_ = 0;
  int64_t pose_step_ = -1;     // the multiple of pose_interval last posed at
  bool just_entered_ = false;  // an event at the state's starting time is still due
  std::vector<std::pair<std::string, bool>> parameters_;
  Vec3 base_position_;
  Vec3 base_scale_{1, 1, 1};
  float base_rotation_ = 0;
  Color base_color_;
  bool base_taken_ = false;
  bool checked_ = false;   // the data's state names were checked (once, at the first enable)
  Ref<Component> tinted_;  // the SpriteRenderer or Image coloured, when there is one
  TintAccess tint_;
  std::vector<size_t> unanswered_events_;  // events already reported as reaching no operation
  std::vector<std::pair<Ref<Component>, const OperationInfo*>> receivers_;  // Invoke's room, between events
};

template <>
struct FieldCodec<AnimationKey> {
  static bool Read(AnimationKey& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const AnimationKey& v);
};
template <>
struct FieldCodec<AnimationState> {
  static bool Read(AnimationState& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const AnimationState& v);
};
template <>
struct FieldCodec<AnimatorTransition> {
  static bool Read(AnimatorTransition& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const AnimatorTransition& v);
};
template <>
struct FieldCodec<AnimatorEvent> {
  static bool Read(AnimatorEvent& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const AnimatorEvent& v);
};

}  // namespace engine
