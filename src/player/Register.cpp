/*
 * Describes the two player components to the engine's registry, tying a text name to each listed
 * member so that fields and operations can be reached by name. The compiler checks the member
 * pointers but not the strings, so renaming a member in code leaves its registered name unchanged,
 * and a changed string breaks whatever still uses the old one.
 */
#include "src/player/Register.h"

#include "engine/core/Registry.h"
#include "src/player/PlayerMovement.h"
#include "src/player/ScreenMoveController.h"

namespace sparkroll {

// Some operations listed here, such as PlayerPreparing and CheckInput, are private; the friend
// declaration in PlayerMovement lets this function take their addresses, so its name, namespace
// and signature must keep matching that declaration. The steering sum and its frame number are not
// listed. Calling Move by name therefore follows the usual path: it adds to the current frame's
// steering, and the push comes with the next frame's physics ticks.
void RegisterPlayerComponents(engine::Registry& registry) {
  // The trail's emission settings are a view into the trail itself, not an authored value, so
  // `ps_move_emition` is not listed; the trail's rate shows in its own ParticleSystem entry.
  registry.Add<PlayerMovement>("PlayerMovement")
      .Field("speed", &PlayerMovement::speed)
      .Field("jump_force", &PlayerMovement::jump_force)
      .Field("max_speed", &PlayerMovement::max_speed)
      .Field("jumps_max", &PlayerMovement::jumps_max)
      .Field("jump_fly_multiply", &PlayerMovement::jump_fly_multiply)
      .Field("ground_dist", &PlayerMovement::ground_dist)
      .Field("pause", &PlayerMovement::pause)
      .Field("jumps_left", &PlayerMovement::jumps_left)
      .Field("on_ground", &PlayerMovement::on_ground)
      .Field("velocity", &PlayerMovement::velocity)
      .Field("multiplicator", &PlayerMovement::multiplicator)
      .Field("ground_layer", &PlayerMovement::ground_layer)
      .Field("rb", &PlayerMovement::rb)
      .Field("static_obj", &PlayerMovement::static_obj)
      .Field("jump_point_obj", &PlayerMovement::jump_point_obj)
      .Field("jump_point_size", &PlayerMovement::jump_point_size)
      .Field("ps_jump_obj", &PlayerMovement::ps_jump_obj)
      .Field("ps_jump", &PlayerMovement::ps_jump)
      .Field("ps_move", &PlayerMovement::ps_move)
      .Field("ps_move_emition_extra_multiply_left", &PlayerMovement::ps_move_emition_extra_multiply_left)
      .Field("ps_move_emition_extra_multiply_max", &PlayerMovement::ps_move_emition_extra_multiply_max)
      .Field("ps_move_emition_extra_multiply", &PlayerMovement::ps_move_emition_extra_multiply)
      .Field("ps_move_emition_extra_multiply_max_value",
             &PlayerMovement::ps_move_emition_extra_multiply_max_value)
      .Operation("Move", &PlayerMovement::Move)
      .Operation("Jump", &PlayerMovement::Jump)
      .Operation("AddJumps", &PlayerMovement::AddJumps)
      .Operation("AddJumpsHolder", &PlayerMovement::AddJumpsHolder)
      .Operation("ExtraEmition", &PlayerMovement::ExtraEmition)
      .Operation("Pause", &PlayerMovement::Pause)
      .Operation("UnPause", &PlayerMovement::UnPause)
      .Operation("PlayerPreparing", &PlayerMovement::PlayerPreparing)
      .Operation("CheckInput", &PlayerMovement::CheckInput)
      .Operation("UpdateChecks", &PlayerMovement::UpdateChecks)
      .Operation("UpdateJumpPoint", &PlayerMovement::UpdateJumpPoint);
  // The press and release handlers are operations so that they can be called by name. OnFirstFrame
  // clears both pressed flags and looks up player_movement itself, so values set for these three
  // before then do not last.
  registry.Add<ScreenMoveController>("ScreenMoveController")
      .Field("left_pressed", &ScreenMoveController::left_pressed)
      .Field("right_pressed", &ScreenMoveController::right_pressed)
      .Field("left_up", &ScreenMoveController::left_up)
      .Field("right_up", &ScreenMoveController::right_up)
      .Field("player_movement", &ScreenMoveController::player_movement)
      .Operation("LeftUIDown", &ScreenMoveController::LeftUIDown)
      .Operation("LeftUIUp", &ScreenMoveController::LeftUIUp)
      .Operation("RightUIDown", &ScreenMoveController::RightUIDown)
      .Operation("RightUIUp", &ScreenMoveController::RightUIUp)
      .Operation("CheckJump", &ScreenMoveController::CheckJump);
}

}  // namespace sparkroll
