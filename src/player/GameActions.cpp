/*
 * Builds the table of actions with their default keys and pad buttons on the first call and
 * returns that same constant object from then on.
 */
#include "src/player/GameActions.h"

namespace sparkroll {

using engine::Key;
using engine::PadButton;

const engine::InputActions& GameActions() {
  static const engine::InputActions kActions = [] {
    engine::InputActions a;
    // The order must match the kAction constants: Jump stands third because kActionJump is 2.
    a.actions = {
        {"Left", {{Key::kLeft, Key::kA}, PadButton::kDpadLeft, {}}},
        {"Right", {{Key::kRight, Key::kD}, PadButton::kDpadRight, {}}},
        {"Jump", {{Key::kSpace, Key::kUnknown}, PadButton::kSouth, {Key::kUp, Key::kW, Key::kMouseRight}}},
        {"Pause", {{Key::kEscape, Key::kP}, PadButton::kStart, {}}},
    };
    a.axis = "Horizontal";
    a.axis_negative = kActionLeft;
    a.axis_positive = kActionRight;
    a.primary = kActionJump;
    return a;
  }();
  return kActions;
}

}  // namespace sparkroll
