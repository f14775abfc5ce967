// A small state machine of keyframed animations. States are written in data: each animates the local
// scale, position offset, rotation and colour (of a SpriteRenderer or Image on the object) over
// `length` seconds of scaled time, looping or holding its last frame. Transitions switch state when a
// bool parameter has a given value; events call a named operation on the object at a normalised time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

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
  std::vector<AnimationKey> keys;  // empty: the state changes nothing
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
  float normalized_time = 1;
  std::string operation;  // a registered operation without argument on this object
};

class Animator : public Component {
 public:
  std::vector<AnimationState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimatorEvent> events;
  std::string default_state;
  float speed = 1;

  /// Switches to `state` at the normalised time (0..1) of its length.
  void Play(const std::string& state, float normalized_time = 0);
  void SetBool(const std::string& parameter, bool value);
  bool GetBool(const std::string& parameter) const;
  const std::string& CurrentState() const { return current_; }
  /// Time in the current state as a fraction of its length (beyond 1 for a looping state).
  float NormalizedTime() const;

  void OnEnable() override;
  void OnFrame() override;

 private:
  const AnimationState* Find(const std::string& name) const;
  void Apply();
  std::string current_;
  float time_ = 0;
  std::vector<std::pair<std::string, bool>> parameters_;
  Vec3 base_position_;
  bool base_taken_ = false;
};

}  // namespace engine
