// A bounce pad: the ball entering its trigger area leaves it upward at one of four fixed speeds,
// its horizontal speed kept. No sound and no jump refill.
//
// A fast fall reaches the pad's solid base in the physics step the trigger notices the ball, or the
// one before, and the base's friction has then already changed the horizontal speed; the pad hears
// the landing on its base (its root's static body gathers the base's contacts) and keeps the speed
// the ball came with.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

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
  /// The ball landing on the top of the base: the horizontal speed it came with is kept.
  void OnCollisionEnter(const engine::Collision2D& collision) override;

 private:
  // Steps are the physics world's count, so that a landing and a throw can be told one step apart.
  int64_t landed_step_ = -2;  // when the ball last landed on the base
  float landed_speed_x_ = 0;  // its horizontal speed as it came
  int64_t thrown_step_ = -2;  // when the pad last threw the ball
  engine::Ref<engine::Rigidbody2D> thrown_;
};

}  // namespace sparkroll
