// The ball controller: turns steering input into pushes on the ball's rigid body, probes the ground
// every physics tick, counts the jumps left, and drives the trail, the jump burst and the jump-count
// indicator. It expects the ball's hierarchy of the "Player" template (children "static",
// "static/jump_point", "static/ps_jump", "ps_move") and a Rigidbody2D on its own object.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
class Registry;
class SceneObject;
}  // namespace engine

namespace sparkroll {

class PlayerMovement : public engine::Component {
 public:
  // Members marked "set-up" are written at the first frame, so an authored value has no effect; only
  // `ground_layer` and the starting `jumps_left` come from the template.
  /// Set-up 15: steering strength of the rolling torque and the air push.
  float speed = 15;
  /// Set-up 11: upward impulse of a jump made on the ground.
  float jump_force = 11;
  /// Set-up 10: from this |v.x| on no steering push is applied, whatever its direction.
  float max_speed = 10;
  /// Set-up 1, or the carried capacity; raised by AddJumpsHolder.
  int jumps_max = 1;
  /// Set-up 0.5: factor on `jump_force` for a jump made off the ground.
  float jump_fly_multiply = 0.5f;
  /// Set-up 0.7: downward probe length from the centre; must reach past the ball's radius.
  float ground_dist = 0.7f;
  /// While true Move and Jump do nothing; GameManager reads it to stop the level timer.
  bool pause = false;
  /// Jumps available now; the template gives the start, a carried value replaces it.
  int jumps_left = 1;
  /// Result of the last ground probe.
  bool on_ground = false;
  /// |velocity|, refreshed each frame; nothing reads it.
  float velocity = 0;
  /// Set-up 1: extra factor on both steering pushes.
  float multiplicator = 1;
  /// Layers that count as ground (template); must not hold the ball's own layer.
  engine::LayerMask ground_layer{0};
  /// Set-up: the ball's own body, target of every push.
  engine::Ref<engine::Rigidbody2D> rb;
  /// Set-up: "static", the holder kept on the ball and upright.
  engine::Ref<engine::SceneObject> static_obj;
  /// Set-up: "static/jump_point", the jump-count indicator whose scale eases each tick.
  engine::Ref<engine::SceneObject> jump_point_obj;
  /// Set-up 0; nothing reads it.
  float jump_point_size = 0;
  /// Set-up: "static/ps_jump".
  engine::Ref<engine::SceneObject> ps_jump_obj;
  /// Set-up: the jump burst on "static/ps_jump".
  engine::Ref<engine::ParticleSystem> ps_jump;
  /// Set-up: the movement trail on "ps_move".
  engine::Ref<engine::ParticleSystem> ps_move;
  /// Set-up: the trail's emission settings, rate written each tick; valid while `ps_move` is.
  engine::ParticleSystem::EmissionModule* ps_move_emition = nullptr;
  /// Seconds of trail boost left; may end a little below 0.
  float ps_move_emition_extra_multiply_left = 0;
  /// Set-up 3: length of a trail boost in seconds.
  float ps_move_emition_extra_multiply_max = 3;
  /// Current trail boost, added to the base factor 8.
  float ps_move_emition_extra_multiply = 0;
  /// Set-up 16: trail boost at its start.
  float ps_move_emition_extra_multiply_max_value = 16;

  /// Set-up: writes the fixed tuning, finds the children, restores carried jumps.
  void OnFirstFrame() override;
  /// Keyboard and gamepad input, then keeps "static" on the ball and upright.
  void OnFrame() override;
  /// Ground probe, trail and indicator; runs while paused too.
  void OnPhysicsTick() override;

  /// One frame's steering; positive `force` pushes left. Call once per frame per input source: the pushes
  /// are made in the physics ticks of the next frame, so that they do not depend on the frame time.
  void Move(float force);
  /// Spends a jump: full force on ground, `jump_fly_multiply` of it in the air.
  void Jump();
  /// Extra-jump pickup: adds up to `jumps_max`.
  void AddJumps(int jumps);
  /// Jump-capacity pickup: raises `jumps_max` and `jumps_left` alike, uncapped.
  void AddJumpsHolder(int jumps);
  /// Checkpoint reached: the trail thickens and thins back over `ps_move_emition_extra_multiply_max` s.
  void ExtraEmition();
  /// Stops steering and jumping; does not touch the time scale.
  void Pause();
  /// Allows steering and jumping again.
  void UnPause();

 private:
  friend void RegisterPlayerComponents(engine::Registry& registry);

  void PlayerPreparing();
  void Push(float force);
  void CheckInput();
  void UpdateChecks();
  void UpdateJumpPoint();

  float steering_ = 0;  // the sum of the Move calls of frame `steering_frame_`
  int64_t steering_frame_ = -1;
};

}  // namespace sparkroll
