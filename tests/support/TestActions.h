// A game's actions for engine tests: an axis from Left and Right, Jump (the primary action, with Up as a
// world key) and Pause, bound as a platformer binds them.
#pragma once

#include "engine/input/InputBindings.h"

namespace test_actions {

inline constexpr engine::Action kLeft = 0, kRight = 1, kJump = 2, kPause = 3;

inline engine::InputActions Table() {
  using engine::Key;
  using engine::PadButton;
  engine::InputActions a;
  a.actions = {
      {"Left", {{Key::kLeft, Key::kA}, PadButton::kDpadLeft, {}}},
      {"Right", {{Key::kRight, Key::kD}, PadButton::kDpadRight, {}}},
      {"Jump", {{Key::kSpace, Key::kUnknown}, PadButton::kSouth, {Key::kUp, Key::kMouseRight}}},
      {"Pause", {{Key::kEscape, Key::kP}, PadButton::kStart, {}}},
  };
  a.axis = "Horizontal";
  a.axis_negative = kLeft;
  a.axis_positive = kRight;
  a.primary = kJump;
  return a;
}

}  // namespace test_actions
