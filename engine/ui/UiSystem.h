// The UI's turn in the frame (step 4): delivers the frame's pointer events, mouse wheel turns and
// typed text to the elements under the canvases, and moves a highlight between buttons for keyboard
// and gamepad players.
//
// A pointer event goes to the topmost active raycast target under it: canvases by sorting order, and
// inside a canvas the reverse of the drawing order; an element outside the viewport of a scroll view
// it sits in is never hit. (Canvases that overlap should have different sorting orders: with equal
// ones their elements interleave by drawing index, in drawing and in hit tests alike.) From the hit object
// the event climbs to the nearest enabled EventTrigger (pointer down and up), Button (click), ScrollRect
// (drag) and InputField (focus). Each pointer id is tracked on its own, so two fingers hold two controls at
// once. The element a pointer pressed gets its pointer-up wherever the pointer is released, even if it was
// hidden meanwhile, so a held control never sticks; losing focus releases every press, without clicks.
// A button clicks only when the same pointer went down and comes up on it while it is interactable, and
// the press did not turn into a scroll drag.
//
// Navigation: arrow keys, the d-pad or the keys bound to Left and Right move the highlight to the
// nearest interactable button in that direction; Return, the gamepad's south button or what is bound
// to Jump (Space by default) press it. It works only while the world is not steering: when time is
// stopped (Time::Scale() == 0: finish menu, pause) or when the game's "world input owns the keys" test
// says no (menus). That test runs only on a frame with a navigation key press. A focused editable text
// field takes the keyboard instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Button;
class Canvas;
class EventTrigger;
class InputField;
class SceneObject;
class ScrollRect;

/// What the player's interface actions sound like: a click when a button is clicked (pointer, Return
/// or the south button), a move when the keys or the pad move the highlight.
enum class UiCue { kClick, kMove };

class UiSystem : public RuntimeSystem {
 public:
  static constexpr float kDragThreshold = 10;   // screen pixels a press travels before it drags a scroll view
  static constexpr int kClickPointerId = 1000;  // the pointer of script `click` lines

  explicit UiSystem(World& runtime) : runtime_(runtime) {}

  /// Frame step 4: pointer events in the order they happened, then wheel, text and navigation.
  void DispatchUi() override;
  /// Forgets presses, focus and highlight; the old scene's elements are about to go.
  void SceneUnloading() override;
  /// Focus lost: every press ends as if its pointer came up, without a click, since the platform may
  /// never send the release of a finger or button held while the app was left.
  void FocusChanged(bool focused) override;

  /// The topmost active raycast target under `screen` (pixels), or nullptr.
  SceneObject* HitTest(Vec2 screen) const;
  Button* Highlighted() const { return highlighted_.Get(); }
  InputField* FocusedField() const { return focused_.Get(); }

  // The platform's side of text editing: it turns Ctrl+A and Ctrl+C into these calls, sends typed
  // text through Input::QueueText, and starts its text input while WantsTextInput() holds.
  /// An editable field has focus.
  bool WantsTextInput() const;
  /// Ctrl+A: selects the focused field's text.
  void SelectAll();
  /// Ctrl+C: hands the focused field's selection to the clipboard sink; nothing when either is missing.
  void Copy();
  /// Where copies go (the platform's clipboard); none by default.
  void SetClipboardSink(std::function<void(const std::string&)> sink) { clipboard_ = std::move(sink); }
  /// Who hears the interface cues (the game's interface sounds); none by default.
  void SetCueSink(std::function<void(UiCue)> sink) { cue_ = std::move(sink); }

 private:
  struct Press {
    int id = 0;
    Ref<Button> button;  // set while this press may still become its click
    Ref<EventTrigger> trigger;
    Ref<ScrollRect> scroll;
    Vec2 start, last;
    bool dragging = false;
  };
  struct Node {
    SceneObject* object;
    const Canvas* canvas;
    int canvas_rank;  // canvases in hierarchy order, the tie-break between equal sorting orders
    UiPlacement placement;
  };

  void CollectNodes() const;
  void LayoutAll();
  void PointerDown(const PointerEvent& e);
  void PointerMove(const PointerEvent& e);
  void PointerUp(const PointerEvent& e);
  /// Feeds the keyboard to the focused field; true when an editable field took it.
  bool EditFocused();
  void Navigate();
  void SetFocus(InputField* field);
  void SetHighlight(Button* button);
  void RefreshPressed(Button& button);

  World& runtime_;
  std::vector<Press> presses_;
  mutable std::vector<Node> nodes_;  // scratch of the last walk, kept for its capacity
  Ref<InputField> focused_;
  Ref<Button> highlighted_;
  std::function<void(const std::string&)> clipboard_;
  std::function<void(UiCue)> cue_;
};

/// Queues a pointer event, for the next frame, at the centre of the active UI object at `path` (the
/// harness's `pointer down|up ID PATH`). False, after one error line starting with `where`, when there
/// is none.
bool QueueUiPointer(World& runtime, PointerPhase phase, int id, std::string_view path,
                    std::string_view where);
/// A pointer down and up at the object's centre, in that order, in one frame (the harness's `click PATH`).
bool QueueUiClick(World& runtime, std::string_view path, std::string_view where);

}  // namespace engine
