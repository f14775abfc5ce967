// The game's four actions and their default keys: Left and Right make the axis "Horizontal", Jump
// also presses the highlighted menu button, Pause opens the pause menu.
#pragma once

#include "engine/input/InputBindings.h"

namespace sparkroll {

inline constexpr engine::Action kActionLeft = 0;
inline constexpr engine::Action kActionRight = 1;
inline constexpr engine::Action kActionJump = 2;
inline constexpr engine::Action kActionPause = 3;

/// Left: Left arrow, A, d-pad left. Right: Right arrow, D, d-pad right. Jump: Space, the south button,
/// and in play also Up, W and the right mouse button (a new player tries Up first, a mouse-only player
/// has a jump; in menus the arrows move the highlight).
/// Pause: Escape, P, Start.
const engine::InputActions& GameActions();

/// The bindings as the game ships them.
inline engine::InputBindings DefaultBindings() {
  return engine::InputBindings(GameActions());
}

}  // namespace sparkroll
