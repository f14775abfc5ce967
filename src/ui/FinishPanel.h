// How the finish menu reads at a glance: a heading that says why it opened, the continue button labelled
// for what it does, and after a win the stars earned appearing one by one, each with a tick. The panel
// keeps its buttons and their operations; only texts, emphasis and the stars change. It sits on the
// finish menu, whose children it expects: "heading" (a text), "win_text", "last_check_point/label",
// "back" (resume, with "icon" and "label"), "replay", "menu", and "stars/0".."stars/2" (images).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

enum class FinishReason { kPause, kDeath, kWin };

class FinishPanel : public engine::Component {
 public:
  /// Seconds between two stars appearing.
  static constexpr float kStarInterval = 0.35f;

  /// Dresses the panel for `reason`; `can_continue` tells whether a checkpoint was reached, `stars`
  /// (1..3) the stars of a win.
  void Present(FinishReason reason, bool can_continue, int stars);
  /// Stars shown so far.
  int StarsShown() const { return shown_; }

  void OnCreate() override;
  /// Reveals the next star on unscaled time (the menu stops game time).
  void OnFrame() override;

 private:
  struct Slot {
    engine::Vec2 offset_min, offset_max;
  };
  void Place(const char* child, const Slot& slot);
  void ShowStar(int index, bool on);

  Slot continue_slot_{}, resume_slot_{}, replay_slot_{}, menu_slot_{};
  int stars_ = 0;
  int shown_ = 0;
  float wait_ = 0;
};

/// The finish panel of `finish_menu`, when it has one.
FinishPanel* FinishPanelOf(engine::SceneObject* finish_menu);

}  // namespace sparkroll
