// A menu label that tells the player about a joystick SDL cannot read as a gamepad (no game-controller
// mapping for it) and how to add a mapping; empty while there is none. On a Text.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"

namespace sparkroll {

class PadNotice : public engine::Component {
 public:
  /// Writes the notice when the front end has reported a joystick since the last frame.
  void OnFrame() override;

 private:
  size_t shown_ = 0;  // joysticks reported when the text was written
};

}  // namespace sparkroll
