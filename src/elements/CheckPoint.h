// A checkpoint: the first touch by the ball in a scene load plays the checkpoint sound, lights the
// "light" child to full scale, shows the "ps" effect child, boosts the ball's trail and makes this
// the restart point. Later touches in the same load do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

class CheckPoint : public engine::Component {
 public:
  /// Reached in this scene load.
  bool activated = false;
  /// The reached effect: the child "ps", set (and hidden) at the first frame.
  engine::Ref<engine::SceneObject> ps;

  /// Unreached again at every scene load: the effect child hidden.
  void OnFirstFrame() override;
  /// The ball's first touch in this scene load makes this the restart point.
  void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace sparkroll
