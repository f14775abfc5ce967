// Fades a UI image out as the ball nears a target (by default the level's exit, "win_zone"): within
// `distance` the image's alpha is the ball's distance over `distance`. Beyond it nothing is written,
// so the image keeps its last colour and does not brighten again when the ball moves away.
// A level that uses it must hold the target; without one the component does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace sparkroll {

class HideWhenPlayerNear : public engine::Component {
 public:
  /// Fade radius in world units.
  float distance = 320;
  /// Set by the scene author, else the object named "win_zone" at the first frame.
  engine::Ref<engine::SceneObject> target;
  /// The object named "Player", looked up at the first frame.
  engine::Ref<engine::SceneObject> player;
  /// The image's colour at the first frame; written back with a new alpha.
  engine::Color color;

  /// Looks up the ball and the target and takes the image's colour.
  void OnFirstFrame() override;
  /// Writes the faded colour to the image while the ball is within `distance` of the target.
  void OnPhysicsTick() override;

 private:
  engine::Ref<engine::Image> image_;
};

}  // namespace sparkroll
