// The controls guide of the main menu: a panel listing the keyboard, gamepad and touch controls. Its
// text is the scene's. The component sits on the guide panel itself, which the scene leaves hidden; a
// button opens it, and its close button, Escape or the gamepad's East button close it again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

class ControlsGuide : public engine::Component {
 public:
  /// Hidden while the guide is open (the main menu panel), so that keyboard and gamepad navigation
  /// cannot reach the buttons behind it; shown again on closing.
  engine::Ref<engine::SceneObject> hide;

  /// Shows the guide and hides `hide`; a button binds it.
  void Open();
  /// Hides the guide and shows `hide` again.
  void Close();
  /// While open: Escape or the gamepad's East button closes the guide.
  void OnFrame() override;
};

}  // namespace sparkroll
