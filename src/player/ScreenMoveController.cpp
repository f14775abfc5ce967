/*
 * Turns two on-screen buttons into steering and jumps. The press and release handlers keep two
 * flags, OnFrame passes each held side to the ball's Move, and pressing one side while the other
 * is held jumps. Without a ball, steering and jumping do nothing.
 */
#include "src/player/ScreenMoveController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "src/game/GameManager.h"
#include "src/player/PlayerMovement.h"

namespace sparkroll {
namespace {

constexpr float kArrowArmed = 180;
constexpr float kLeftArrowRest = -90;
constexpr float kRightArrowRest = 90;

}  // namespace

void ScreenMoveController::OnFirstFrame() {
  left_pressed = false;
  right_pressed = false;
  engine::SceneObject* ball = engine::Find("Player");
  player_movement = ball ? ball->GetComponent<PlayerMovement>() : nullptr;
}

void ScreenMoveController::OnFrame() {
  if (!player_movement) return;
  // With both sides held the two calls cancel out, so the ball is not steered.
  if (left_pressed) player_movement->Move(1);
  if (right_pressed) player_movement->Move(-1);
}

void ScreenMoveController::CheckJump() {
  if (right_pressed && left_pressed && player_movement) player_movement->Jump();
}

// The arrows are the ones scene preparation found for this level and keeps on the manager.
void ScreenMoveController::TurnArrow(bool left_arrow, float degrees) {
  if (!GameManager::instance) return;
  const auto& arrow =
      left_arrow ? GameManager::instance->control_left_btn : GameManager::instance->control_right_btn;
  if (arrow) arrow->SetRotation(degrees);
}

void ScreenMoveController::LeftUIDown() {
  left_pressed = true;
  // The flag must be set first, because CheckJump needs both.
  CheckJump();
  // The opposite arrow turns: while left is held, pressing right is what jumps.
  TurnArrow(false, kArrowArmed);
}

void ScreenMoveController::LeftUIUp() {
  left_pressed = false;
  TurnArrow(false, kRightArrowRest);
}

void ScreenMoveController::RightUIDown() {
  right_pressed = true;
  CheckJump();
  TurnArrow(true, kArrowArmed);
}

void ScreenMoveController::RightUIUp() {
  right_pressed = false;
  TurnArrow(true, kLeftArrowRest);
}

}  // namespace sparkroll
