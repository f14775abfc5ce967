// A bounce pad: the ball entering its trigger area leaves it upward at one of four fixed speeds,
// its horizontal speed kept. No sound and no jump refill.
#pragma once

#include "engine/core/Component.h"

namespace sparkroll {

class Jumper : public engine::Component {
 public:
  // A fixed underlying type makes any stored integer a valid value; those outside the table bounce like
  // `NormalJump`.
  enum Height : int { NormalJump = 0, Platrorm6 = 1, Platrorm8 = 2, Platrorm10 = 3 };

  /// The pad's strength, set per pad by the scene authors.
  Height height = NormalJump;

  /// The vertical speed a pad of `height` gives; 11 for any value outside the table.
  static float SpeedFor(int height);

  /// Ball only: its vertical speed replaced by the pad's.
  void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace sparkroll
