// A glow worm hanging in the level. Every frame it creeps 5 units up, or 5 units down once the ball
// has touched it (a fixed step per frame, not scaled by time), so a touched worm drops out of sight.
// `flyTime`, `flyTimeLeft`, `flyGravityScale` and `rb` are kept for the scene files; nothing reads them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
class Registry;
}

namespace sparkroll {

class GlowWorm : public engine::Component {
 public:
  /// Copied into `flyTimeLeft` when touched.
  float flyTime = 3;
  /// Read by nothing.
  float flyTimeLeft = 0;
  /// Read by nothing.
  float flyGravityScale = -0.15f;
  /// Touched; final.
  bool hide = false;

  /// Moves the worm by (0, ±5, 0).
  void OnFrame() override;
  /// Ball only: one step down at once, then `hide`.
  void OnTriggerEnter(engine::Collider2D& other) override;

 private:
  friend void RegisterLevelElements(engine::Registry& registry);

  engine::Ref<engine::Rigidbody2D> rb;
};

}  // namespace sparkroll
