// The camera rig ("CM vcam1" in the scenes): eases the camera object after its follow target.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

class FollowCamera : public Component {
 public:
  Ref<SceneObject> follow;     // the target; nothing moves while it is absent
  Vec2 offset{0, 1};           // where the target sits relative to the view centre
  float damping = 0.25f;       // seconds to close most of the gap; 0 snaps
  Vec2 dead_zone{0.5f, 0.4f};  // half-size of the box the target may move in freely
  /// Moves the camera onto the target at once (after a spawn).
  void SnapToTarget();

  void OnLateFrame() override;
};

}  // namespace engine
