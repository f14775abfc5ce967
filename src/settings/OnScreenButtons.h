// The level's on-screen steering buttons as the player's settings want them: drawn at the chosen size,
// and hidden while keys or a gamepad are in use (when that setting is on) until the next touch or
// click. Sits on the controls object ("UI/controls"); only the drawing changes: the touch areas stay
// where they are and keep working, so the touch that brings the buttons back also steers.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace sparkroll {

class OnScreenButtons : public engine::Component {
 public:
  /// The button pictures, as paths below this object; each is scaled about its anchor.
  std::vector<std::string> buttons{"left/Image", "right/Image"};

  /// Finds the pictures and keeps their authored offsets.
  void OnCreate() override;
  /// Size and visibility at once, so a panel shown again never draws one stale frame.
  void OnEnable() override;
  /// Follows the settings and the last device the player used.
  void OnFrame() override;

  /// Whether the pictures are drawn now.
  bool Shown() const { return shown_; }

 private:
  struct Picture {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::RectTransform> rect;
    engine::Vec2 offset_min, offset_max;  // as authored
  };
  void Refresh();
  void SetShown(bool shown);

  std::vector<Picture> pictures_;
  float scale_ = 1;  // the scale the offsets show now
  bool shown_ = true;
};

}  // namespace sparkroll
