// A pressable button. A click (pointer down and up on the same button while it is interactable) runs
// the bindings written in the scene, then the listeners added at run time. Run-time listeners can be
// removed without touching the scene's bindings.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Binding.h"

namespace engine {

class Button : public Component {
 public:
  using ListenerId = int;

  bool interactable = true;       // the pressable flag
  std::vector<Binding> on_click;  // written in the scene
  Color normal_color{1, 1, 1, 1};
  Color pressed_color{0.8f, 0.8f, 0.8f, 1};
  Color disabled_color{0.6f, 0.6f, 0.6f, 0.5f};
  Color highlighted_color{1, 0.9f, 0.55f, 1};  // chosen by keyboard or gamepad navigation
  bool nav_first = false;  // the first arrow press lands on it, when it is showing, before reading order

  ListenerId AddListener(std::function<void()> listener);
  void RemoveListener(ListenerId id);
  /// Removes every run-time listener; the scene's bindings stay.
  void RemoveAllListeners();
  size_t ListenerCount() const { return listeners_.size(); }
  /// Runs the bindings and listeners as a click would (keyboard and gamepad presses use this).
  void Click();
  bool IsPressed() const { return pressed_; }
  /// Chosen by keyboard or gamepad navigation (Return, Space or the south button presses it).
  bool IsHighlighted() const { return highlighted_; }
  /// The colour an Image on the same object is multiplied by: disabled, pressed, highlighted or normal.
  Color Tint() const;

 private:
  friend class UiSystem;
  std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
  ListenerId next_id_ = 1;
  bool pressed_ = false;
  bool highlighted_ = false;
};

}  // namespace engine
