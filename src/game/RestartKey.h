// The restart key of a level: R on the keyboard or the gamepad's Back (Select) button starts the level
// afresh through GameManager::Restart, from its spawn point with no checkpoint and no sparks. It sits
// in the level scaffold, so only level scenes listen; it works over the pause and death menus too
// (time stands still there, frames still run), never over a won level's finish menu.
#pragma once

#include "engine/core/Component.h"

namespace sparkroll {

class RestartKey : public engine::Component {
 public:
  /// Restarts on the frame the key or button goes down; holding it does not restart again.
  void OnFrame() override;
};

}  // namespace sparkroll
