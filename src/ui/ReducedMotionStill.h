// Holds still the ambient animation under its object (the main menu's drifting backdrop and its
// fireflies) while the player asks for reduced motion, and lets it move again when they no longer do.
// The setting can change in the settings panel over the menu, so it is looked at every frame.
#pragma once

#include <optional>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

class ReducedMotionStill : public engine::Component {
 public:
  /// Enables or disables every Animator under the object to match the setting.
  void OnFrame() override;

 private:
  void Apply(engine::SceneObject& object, bool still);
  std::optional<bool> applied_;  // the setting last applied (still or not); none before the first frame
};

}  // namespace sparkroll
