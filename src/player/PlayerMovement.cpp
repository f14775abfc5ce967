/*
 * Moves the ball and its effects. Move only gathers steering under the current frame number; the
 * physics ticks of the next frame apply it through Push, while Jump acts at once. Each tick probes
 * the ground first, and the result decides whether steering becomes torque or a sideways push, how
 * strong a jump is and when the jumps are refilled. The trail and the jump indicator follow from
 * the same state.
 */
#include "src/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/Runtime.h"
#include "src/game/GameManager.h"
#include "src/services/SoundManager.h"

namespace sparkroll {
namespace {

constexpr float kTrailBaseFactor = 8;
constexpr float kTrailSpeedThreshold = 1;
constexpr float kAirPushShare = 0.33f;
constexpr float kStaticDepth = 5;
constexpr float kShrinkRate = 0.5f;
constexpr float kGrowRate = 0.03f;

// Gives the scale the indicator eases towards. With one jump left it vanishes on the ground but
// shows at 0.5 in the air; counts above 3 look the same on the ground and in the air.
float IndicatorTarget(int jumps_left, bool on_ground) {
  switch (jumps_left) {
    case 0:
      return 0;
    case 1:
      return on_ground ? 0 : 0.5f;
    case 2:
      return on_ground ? 0.5f : 0.7f;
    case 3:
      return on_ground ? 0.8f : 1.2f;
    default:
      return 1.2f;
  }
}

}  // namespace

void PlayerMovement::OnFirstFrame() {
  pause = false;
  speed = 15;
  max_speed = 10;
  rb = Owner().GetComponent<engine::Rigidbody2D>();
  multiplicator = 1;
  jump_force = 11;
  jumps_max = 1;
  jump_fly_multiply = 0.5f;
  ground_dist = 0.7f;

  static_obj = Owner().FindChild("static");
  jump_point_obj = Owner().FindChild("static/jump_point");
  jump_point_size = 0;
  ps_jump_obj = Owner().FindChild("static/ps_jump");
  ps_jump = ps_jump_obj ? ps_jump_obj->GetComponent<engine::ParticleSystem>() : nullptr;
  engine::SceneObject* trail = Owner().FindChild("ps_move");
  ps_move = trail ? trail->GetComponent<engine::ParticleSystem>() : nullptr;
  ps_move_emition = ps_move ? &ps_move->emission : nullptr;

  ps_move_emition_extra_multiply_left = 0;
  ps_move_emition_extra_multiply_max = 3;
  ps_move_emition_extra_multiply = 0;
  ps_move_emition_extra_multiply_max_value = 16;

  // Has to come after the defaults above, since a carried capacity replaces the jumps_max of 1 set
  // there.
  PlayerPreparing();
}

void PlayerMovement::PlayerPreparing() {
  if (!GameManager::instance) return;
  const GameManager& manager = *GameManager::instance;
  // Zero means nothing is carried. The two values are tested separately, so a carried count of 0
  // leaves the starting jumps_left in place.
  if (manager.cp_jumps_max > 0) jumps_max = manager.cp_jumps_max;
  if (manager.cp_jumps_left > 0) jumps_left = manager.cp_jumps_left;
}

void PlayerMovement::OnFrame() {
  CheckInput();
  if (static_obj) {
    const engine::Vec3 p = Owner().Position();
    static_obj->SetPosition({p.x, p.y, kStaticDepth});
    // As a child of the rolling ball it would turn with it, so its rotation is reset every frame.
    static_obj->SetRotation(0);
  }
}

void PlayerMovement::CheckInput() {
  const engine::Input& input = engine::Runtime::Current().GetInput();
  // The axis is positive to the right; Move takes positive as leftward.
  if (const float axis = input.GetAxis("Horizontal"); axis != 0) Move(-axis);
  if (input.GetButtonDown("Jump")) Jump();
  if (rb) velocity = rb->Velocity().Length();
}

void PlayerMovement::OnPhysicsTick() {
  // The probe comes first so that Push works with this tick's on_ground. Steering lasts one frame:
  // after a last Move in frame 10, the ticks of frame 11 still push and those of frame 12 do not.
  UpdateChecks();
  // The ticks of a frame carry out the steering of the frame before (they run ahead of its own).
  if (steering_ != 0 && steering_frame_ >= engine::Time::FrameCount() - 1) Push(steering_);
  const float v = rb ? rb->Velocity().Length() : 0;
  if (ps_move) {
    // The trail starts above the threshold and stops below it; at exactly that speed it stays as
    // it is.
    if (v > kTrailSpeedThreshold && !ps_move->IsPlaying()) ps_move->Play();
    ps_move_emition->rate_over_time = v * (kTrailBaseFactor + ps_move_emition_extra_multiply);
  }
  if (ps_move_emition_extra_multiply_left > 0) {
    // Not clamped: the last step of a boost may leave it a little below 0 until the next boost.
    ps_move_emition_extra_multiply_left -= engine::Time::Delta();
    // The boost falls in a straight line with the time left: 1.5 of 3 seconds gives 1.5 / 3 * 16 =
    // 8. The rate was already written above, so the new value shows from the next tick.
    ps_move_emition_extra_multiply = ps_move_emition_extra_multiply_left /
                                     ps_move_emition_extra_multiply_max *
                                     ps_move_emition_extra_multiply_max_value;
  }
  if (ps_move && v < kTrailSpeedThreshold && ps_move->IsPlaying()) ps_move->Stop();
  UpdateJumpPoint();
}

void PlayerMovement::UpdateChecks() {
  const engine::Vec3 centre = Owner().Position();
  const auto hit = engine::Physics2D::Raycast(centre.xy(), {0, -1}, ground_dist, ground_layer);
  if (!hit) {
    on_ground = false;
    return;
  }
  // Only the step from air to ground is a landing; resting on the ground refills nothing.
  if (!on_ground) {
    if (SoundManager::instance) SoundManager::instance->Bounced();
    jumps_left = jumps_max;
  }
  on_ground = true;
}

void PlayerMovement::UpdateJumpPoint() {
  if (!jump_point_obj) return;
  const float a = IndicatorTarget(jumps_left, on_ground);
  const engine::Vec3 c = jump_point_obj->LocalScale();
  // The x scale alone picks the rate for all three axes. Shrinking closes half the gap each tick,
  // so 0.7 towards 0.5 gives 0.6; growing closes 3 percent, so 0.5 towards 0.8 gives 0.509.
  const float t = c.x > a ? kShrinkRate : kGrowRate;
  jump_point_obj->SetLocalScale({c.x + t * (a - c.x), c.y + t * (a - c.y), c.z + t * (0 - c.z)});
}

void PlayerMovement::Move(float force) {
  // The first call in a new frame drops the old sum; later ones add to it, so a key held left (1)
  // and a screen button held right (-1) cancel out.
  if (steering_frame_ != engine::Time::FrameCount()) {
    steering_frame_ = engine::Time::FrameCount();
    steering_ = 0;
  }
  steering_ += force;
}

void PlayerMovement::Push(float force) {
  if (pause || !rb) return;
  const float dt = engine::Time::FixedDelta();
  // Positive torque rolls the ball left, while the air push needs its sign turned for the same
  // direction. With the set-up values, force 1 and a step of 0.02 s, the torque impulse is 15 *
  // 0.02 = 0.3 and the air impulse 0.3 * 0.33 = 0.099 to the left.
  if (std::fabs(rb->Velocity().x) < max_speed && on_ground)
    rb->AddTorque(speed * force * multiplicator * dt, engine::ForceMode::kImpulse);
  if (std::fabs(rb->Velocity().x) < max_speed && !on_ground)
    rb->AddForce({-force * speed * multiplicator * kAirPushShare * dt, 0}, engine::ForceMode::kImpulse);
}

void PlayerMovement::Jump() {
  if (pause || jumps_left < 1) return;
  // Uses the last tick's probe: 11 on the ground, 11 * 0.5 = 5.5 in the air.
  const float force = on_ground ? jump_force : jump_force * jump_fly_multiply;
  // Adds to the present vertical velocity rather than replacing it.
  if (rb) rb->AddForce({0, force}, engine::ForceMode::kImpulse);
  --jumps_left;
  if (ps_jump) ps_jump->Play();
  if (SoundManager::instance) SoundManager::instance->Jump();
}

void PlayerMovement::AddJumps(int jumps) {
  if (SoundManager::instance) SoundManager::instance->Bonus();
  // With 1 jump left and a maximum of 2, a pickup of 3 leaves 2.
  jumps_left = std::min(jumps_left + jumps, jumps_max);
}

void PlayerMovement::AddJumpsHolder(int jumps) {
  if (SoundManager::instance) SoundManager::instance->Bonus();
  jumps_max += jumps;
  jumps_left += jumps;
}

void PlayerMovement::ExtraEmition() {
  // Restarts the countdown at full length, so a second checkpoint during a boost does not add to
  // the first. The rate becomes speed * (8 + 16) on the next tick.
  ps_move_emition_extra_multiply_left = ps_move_emition_extra_multiply_max;
  ps_move_emition_extra_multiply = ps_move_emition_extra_multiply_max_value;
}

void PlayerMovement::Pause() {
  if (SoundManager::instance) SoundManager::instance->Pause();
  pause = true;
}

void PlayerMovement::UnPause() {
  if (SoundManager::instance) SoundManager::instance->UnPause();
  pause = false;
}

}  // namespace sparkroll
