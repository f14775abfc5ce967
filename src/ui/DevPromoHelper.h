// Turns its object at a constant rate, for promotional captures (a spinning logo, a rolling ball).
// Scene files name it "_DevPromoHelper", as registered; the C++ class drops the underscore, which
// before a capital letter is reserved to the implementation.
#pragma once

#include "engine/core/Component.h"

namespace sparkroll {

class DevPromoHelper : public engine::Component {
 public:
  /// Turning rate; one unit is 10 degrees per second.
  float rotate_speed = 0;

  /// Every frame: turns the object about its own z axis by -10 * rotate_speed degrees per second of
  /// game time, so it stands while time is stopped.
  void OnFrame() override;
};

}  // namespace sparkroll
