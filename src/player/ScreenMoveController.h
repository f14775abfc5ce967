// The on-screen controls of the ball: holding the left or right button rolls it, pressing the second
// button while the first is held jumps. The four button events arrive as broadcast messages to the
// ball. Each press also turns the other button's arrow to 180° to show that pressing it now jumps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Registry;
class SceneObject;
}  // namespace engine

namespace sparkroll {

class PlayerMovement;

class ScreenMoveController : public engine::Component {
 public:
  /// The left button is held; changed only by the button events (and cleared at the first frame).
  bool left_pressed = false;
  /// The right button is held; changed only by the button events (and cleared at the first frame).
  bool right_pressed = false;
  /// Nothing reads or writes it.
  bool left_up = false;
  /// Nothing reads or writes it.
  bool right_up = false;
  /// The ball's controller (the object named "Player"); found at the first frame.
  engine::Ref<PlayerMovement> player_movement;

  /// Clears both flags and finds the ball and the two arrow images.
  void OnFirstFrame() override;
  /// Pushes the ball while a button is held; both held cancel out under the speed cap.
  void OnFrame() override;

  /// Pointer down on the left button; jumps when the right one is held.
  void LeftUIDown();
  /// Pointer up on the left button.
  void LeftUIUp();
  /// Pointer down on the right button; jumps when the left one is held.
  void RightUIDown();
  /// Pointer up on the right button.
  void RightUIUp();

 private:
  friend void RegisterPlayerComponents(engine::Registry& registry);

  void CheckJump();
  static void TurnArrow(bool left_arrow, float degrees);

  // The arrow images inside the two button areas; absent in scenes without on-screen controls.
};

}  // namespace sparkroll
