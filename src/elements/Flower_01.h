// A big flower that closes while the ball is inside it and reopens `hideTime` seconds (game time)
// after the ball's last physics step inside. The look lives in the object's Animator: a looping
// "flower_01_idle" default state, a "flower_01_hide" state, the bool parameter "hidden" and the
// transition from hide back to idle when "hidden" is false. The child "ps" holds the glow effect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {
class Registry;
}

namespace sparkroll {

class Flower_01 : public engine::Component {
 public:
  /// The animator's looping default state (the open flower).
  static constexpr const char* ANIM_IDLE = "flower_01_idle";
  /// The state played when the ball comes in (the flower closes).
  static constexpr const char* ANIM_HIDE = "flower_01_hide";

  /// Set to 3 at the first frame: an authored value has no effect.
  float hideTime = 5;
  /// Seconds of closing left; counts down only once the ball has left.
  float hideTimeLeft = 0;
  /// Closed; mirrored in the animator's "hidden" parameter.
  bool hidden = false;

  /// Plays the glow effect; the animation data may call it as an event.
  void OnEluminate();

  /// Takes the animator and the "ps" effect and starts the idle loop at a random point.
  void OnFirstFrame() override;
  /// Counts the closing down; an open flower sets "hidden" false every frame.
  void OnFrame() override;
  /// Ball only: closes the flower.
  void OnTriggerEnter(engine::Collider2D& other) override;
  /// Ball only: holds the countdown at full while the ball stays.
  void OnTriggerStay(engine::Collider2D& other) override;

 private:
  friend void RegisterLevelElements(engine::Registry& registry);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::ParticleSystem> ps_elumination;
};

}  // namespace sparkroll
