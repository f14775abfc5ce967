#include "src/player/ScreenMoveController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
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
  // The same objects scene preparation finds for the level's controls, looked up once.
  left_arrow_ = engine::Find("UI/controls/left/Image");
  right_arrow_ = engine::Find("UI/controls/right/Image");
}

void ScreenMoveController::OnFrame() {
  if (!player_movement) return;
  if (left_pressed) player_movement->Move(1);
  if (right_pressed) player_movement->Move(-1);
}

void ScreenMoveController::CheckJump() {
  if (right_pressed && left_pressed && player_movement) player_movement->Jump();
}

void ScreenMoveController::TurnArrow(const engine::Ref<engine::SceneObject>& arrow, float degrees) {
  if (arrow) arrow->SetRotation(degrees);
}

void ScreenMoveController::LeftUIDown() {
  left_pressed = true;
  CheckJump();
  TurnArrow(right_arrow_, kArrowArmed);
}

void ScreenMoveController::LeftUIUp() {
  left_pressed = false;
  TurnArrow(right_arrow_, kRightArrowRest);
}

void ScreenMoveController::RightUIDown() {
  right_pressed = true;
  CheckJump();
  TurnArrow(left_arrow_, kArrowArmed);
}

void ScreenMoveController::RightUIUp() {
  right_pressed = false;
  TurnArrow(left_arrow_, kLeftArrowRest);
}

}  // namespace sparkroll
