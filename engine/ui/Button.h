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
  // Chosen by keyboard or gamepad navigation, the button is filled with `highlighted_color` inside a ring
  // of `highlighted_ink`, and its labels and white icons take the ink: a bright block with dark marks
  // that reads on dark and light backdrops alike. A button without drawing children is its own glyph
  // (a link icon): the fill goes on a plate behind it and the glyph takes the ink.
  Color highlighted_color{1, 0.82f, 0.24f, 1};
  Color highlighted_ink{0.06f, 0.07f, 0.13f, 1};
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
  /// The colour an Image on the same object is multiplied by: disabled, pressed or normal (the highlight
  /// replaces the colour instead, see ShowsHighlight).
  Color Tint() const;
  /// Drawn highlighted now: chosen, pressable and not held down.
  bool ShowsHighlight() const { return highlighted_ && interactable && !pressed_ && IsEnabled(); }

 private:
  friend class UiSystem;
  std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
  ListenerId next_id_ = 1;
  bool pressed_ = false;
  bool highlighted_ = false;
};

}  // namespace engine
