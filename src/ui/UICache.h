// The per-scene cache of the finish menu and the checkpoint purchase dialog, on a persistent manager
// object. Init runs at every scene load (level preparation) and looks them up again; each field then
// refers to an object of the scene loaded last, or is absent when that scene has no such object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

class UICache : public engine::Component {
 public:
  /// The one live cache; absent until the first one is created.
  static inline engine::Ref<UICache> instance;

  /// The checkpoint purchase dialog "pay_for_check_point".
  engine::Ref<engine::SceneObject> pay_for_check_point;
  /// The finish menu's continue button "UI/finish_menu/last_check_point".
  engine::Ref<engine::SceneObject> last_check_point;
  /// "UI/finish_menu".
  engine::Ref<engine::SceneObject> finish_menu;
  /// "UI/finish_menu/win_text", the caption shown only after a win.
  engine::Ref<engine::SceneObject> win_text;
  /// "UI/finish_menu/win_timer", the summary label.
  engine::Ref<engine::SceneObject> win_timer;

  /// Single-instance rule; the kept cache does nothing more until the first Init.
  void OnCreate() override;
  /// Looks the dialog and the finish menu up in the active scene and hides the dialog; at scene load.
  void Init();
};

}  // namespace sparkroll
