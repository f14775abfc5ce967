/*
 * Turns a frame's pointer, wheel and key input into presses, clicks, scrolling, text editing and
 * highlight moves. DispatchUi takes the pointer events in order, then the wheels, then the keys,
 * which go to a focused editable field or else move the highlight. Hit tests, layout and
 * navigation each rebuild nodes_, a flat list of placed objects that is stale once a handler
 * changes the tree. A press is kept from down to up, and what it holds is looked up again at each
 * use because handlers run in between.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Modal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiGraphic.h"

namespace engine {
namespace {

/// The nearest enabled T on `from` or an ancestor, up to its canvas root.
template <class T>
T* Nearest(SceneObject* from) {
  // A disabled T is passed over and the search goes on upward; one on the canvas root itself still
  // counts. A null start gives null, so a missed hit test can be passed straight in.
  for (SceneObject* at = from; at; at = at->Parent()) {
    if (T* t = at->GetComponent<T>(); t && t->IsActiveAndEnabled()) return t;
    if (at->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

/// `object` is `ancestor` or lies below it.
bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* at = &object; at; at = at->Parent())
    if (at == &ancestor) return true;
  return false;
}

bool Usable(const Button* b) {
  return b && b->interactable && b->IsActiveAndEnabled() && !b->Owner().IsPendingDestroy();
}

template <class Node>
void FindCanvases(SceneObject& object, int& rank, std::vector<Node>& out) {
  // The search stops at the first canvas on each path: a disabled one hides all below it, an
  // enabled one takes the next rank and leaves its tree to WalkCanvas.
  if (!object.ActiveInHierarchy()) return;
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    if (!canvas->IsEnabled()) return;
    const int mine = rank++;
    WalkCanvas(object, *canvas, [&](SceneObject& o, const UiPlacement& p) {
      out.push_back(Node{&o, canvas, mine, p});
    });
    return;
  }
  for (const auto& child : object.Children()) FindCanvases(*child, rank, out);
}

}  // namespace

void UiSystem::CollectNodes() const {
  nodes_.clear();
  int rank = 0;
  // Scene roots come first, so canvases under persistent roots get the higher ranks.
  for (const auto* roots : {&runtime_.SceneRoots(), &runtime_.PersistentRoots()})
    for (const auto& root : *roots) FindCanvases(*root, rank, nodes_);
}

SceneObject* UiSystem::HitTest(Vec2 screen) const {
  CollectNodes();
  SceneObject* best = nullptr;
  std::tuple<int, int, int> best_key{};
  for (const Node& node : nodes_) {
    SceneObject& o = *node.object;
    const UiPlacement& p = node.placement;
    if (o.IsPendingDestroy() || !p.rect.Contains(screen) || (p.clipped && !p.clip.Contains(screen))) continue;
    // Stays -1 unless an enabled graphic accepts pointer events, so objects that only arrange
    // others let the pointer through.
    int layer = -1;
    for (const auto& c : o.Components())
      if (const auto* graphic = dynamic_cast<const UiGraphic*>(c.get()); graphic && graphic->IsEnabled())
        layer = std::max(layer, graphic->HitLayer());
    if (layer < 0) continue;
    // The greatest key wins. The layer is the low digit of the drawing index, so a text beats its
    // own object's picture but not the next object: index 3 gives 6 or 7, index 4 starts at 8. The
    // canvas rank settles what is still equal.
    const std::tuple<int, int, int> key{node.canvas->sorting_order, p.index * 2 + layer, node.canvas_rank};
    if (!best || key > best_key) best = &o, best_key = key;
  }
  return best;
}

void UiSystem::LayoutAll() {
  CollectNodes();
  // Grids go first, because fitting a grid's height can change the range that Clamp then enforces.
  for (const Node& node : nodes_)
    if (auto* grid = node.object->GetComponent<GridLayoutGroup>(); grid && grid->IsActiveAndEnabled())
      grid->Layout();
  for (const Node& node : nodes_)
    if (auto* scroll = node.object->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled())
      scroll->Clamp();
}

void UiSystem::DispatchUi() {
  const Input& input = runtime_.Require<Input>();
  for (const PointerEvent& e : input.Pointers()) {
    switch (e.phase) {
      case PointerPhase::kDown:
        // Handlers of an earlier event in this frame may have changed the tree, so downs and ups
        // lay it out again before their hit test. A move makes no hit test and goes without.
        LayoutAll(), PointerDown(e);
        break;
      case PointerPhase::kMove:
        PointerMove(e);
        break;
      case PointerPhase::kUp:
        LayoutAll(), PointerUp(e);
        break;
    }
  }
  for (const WheelEvent& w : input.Wheels()) {
    LayoutAll();
    if (ScrollRect* scroll = Nearest<ScrollRect>(HitTest(w.screen))) scroll->ScrollByWheel(w.notches);
  }
  if (!EditFocused()) Navigate();
}

void UiSystem::SceneUnloading() {
  // The presses are dropped without pointer-up events.
  presses_.clear();
  SetFocus(nullptr);
  SetHighlight(nullptr);
}

void UiSystem::FocusChanged(bool focused) {
  if (focused) return;
  std::vector<Press> held;
  // Emptied before the loop, so RefreshPressed finds no press on the button and clears its flag.
  // Held triggers get a pointer-up at the last known position, but no button is clicked.
  held.swap(presses_);
  for (const Press& press : held) {
    if (Button* button = press.button.Get()) RefreshPressed(*button);
    if (EventTrigger* trigger = press.trigger.Get(); trigger && trigger->IsEnabled())
      trigger->Fire(TriggerEvent::kPointerUp, {press.id, press.last});
  }
}

void UiSystem::PointerDown(const PointerEvent& e) {
  // A second down without an up in between: the up was lost, so release the first press now.
  for (const Press& p : presses_)
    if (p.id == e.id) {
      // This erases the entry the loop stands on, so the loop must end right after it.
      PointerUp({e.id, PointerPhase::kUp, p.last});
      break;
    }
  SetHighlight(nullptr);
  SceneObject* hit = HitTest(e.screen);
  Press press;
  press.id = e.id;
  press.start = press.last = e.screen;
  press.trigger = Nearest<EventTrigger>(hit);
  press.scroll = Nearest<ScrollRect>(hit);
  // A button that is not interactable still ends the search, so the press does not pass to a
  // button further up.
  if (Button* button = Nearest<Button>(hit); Usable(button)) {
    press.button = button;
    button->pressed_ = true;
  }
  SetFocus(Nearest<InputField>(hit));
  // Stored before the trigger fires, so code called by the handlers already finds the press. The
  // trigger is then read from the local copy, as presses_ may change meanwhile.
  presses_.push_back(press);
  if (EventTrigger* trigger = press.trigger.Get())
    trigger->Fire(TriggerEvent::kPointerDown, {e.id, e.screen});
}

void UiSystem::PointerMove(const PointerEvent& e) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&e](const Press& p) { return p.id == e.id; });
  if (it == presses_.end()) return;  // a mouse moving with no button held
  const Vec2 delta = e.screen - it->last;
  it->last = e.screen;
  ScrollRect* scroll = it->scroll.Get();
  if (!scroll || !scroll->IsActiveAndEnabled()) return;
  if (!it->dragging) {
    // Measured from the point of the down, so slow movement adds up. The event that crosses the
    // threshold only starts the drag; the content moves from the next one on.
    if ((e.screen - it->start).Length() < kDragThreshold) return;
    it->dragging = true;  // a drag is no click
    if (Button* button = it->button.Get()) {
      // Must come before RefreshPressed, which would otherwise still count this press. The trigger
      // is kept and gets its pointer-up later.
      it->button.Reset();
      RefreshPressed(*button);
    }
    return;
  }
  const Canvas* canvas = CanvasOf(scroll->Owner());
  // Pixels become reference pixels: at scale 2, a move of 30 scrolls by 15.
  scroll->ScrollBy(delta / (canvas ? canvas->ScaleFactor() : 1.0f));
}

void UiSystem::PointerUp(const PointerEvent& e) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&e](const Press& p) { return p.id == e.id; });
  if (it == presses_.end()) return;
  // Copied and erased first: RefreshPressed must not count this press, and handlers may change
  // presses_, which would invalidate the iterator.
  const Press press = *it;
  presses_.erase(it);
  // After the handlers this pointer may be stale, so the reference is asked again before the
  // click.
  Button* button = press.button.Get();
  if (button) RefreshPressed(*button);
  if (EventTrigger* trigger = press.trigger.Get(); trigger && trigger->IsEnabled())
    trigger->Fire(TriggerEvent::kPointerUp, {e.id, e.screen});
  // Checked after the pointer-up handlers, which may have changed the button or what lies under the pointer.
  if (Usable(press.button.Get()) && Nearest<Button>(HitTest(e.screen)) == button) {
    if (cue_) cue_(UiCue::kClick);
    button->Click();
  }
}

void UiSystem::RefreshPressed(Button& button) {
  // Worked out from all presses, so a button held by two fingers stays pressed when one lifts. The
  // ended press must already be erased or have its button reset.
  button.pressed_ = std::any_of(presses_.begin(), presses_.end(),
                                [&button](const Press& p) { return p.button.Get() == &button; });
}

void UiSystem::SetFocus(InputField* field) {
  InputField* old = focused_.Get();
  // A press inside the field that already has focus changes nothing.
  if (old == field) return;
  if (old) old->SetFocused(false);
  focused_ = field;
  if (field) field->SetFocused(true);
}

bool UiSystem::WantsTextInput() const {
  const InputField* field = focused_.Get();
  return field && !field->read_only && field->IsActiveAndEnabled();
}

void UiSystem::SelectAll() {
  if (InputField* field = focused_.Get()) field->SelectAll();
}

void UiSystem::Copy() {
  const InputField* field = focused_.Get();
  // Without a selection the clipboard keeps what it had.
  if (field && field->HasSelection() && clipboard_) clipboard_(field->SelectedText());
}

// Returns whether the field claims this frame's keys. An editable field does so even when Escape
// or Return has just taken its focus, so the same key does not also press a button; a read-only
// field leaves the keys to Navigate.
bool UiSystem::EditFocused() {
  InputField* field = focused_.Get();
  if (field && !field->IsActiveAndEnabled()) SetFocus(nullptr), field = nullptr;
  if (!field) return false;
  const Input& input = runtime_.Require<Input>();
  const bool editable = !field->read_only;
  if (input.GetKeyDown(Key::kEscape)) {
    SetFocus(nullptr);
    return editable;
  }
  // Typed text goes in before Backspace, so with both in one frame Backspace acts on the new text.
  field->Insert(input.TypedText());
  if (input.GetKeyDown(Key::kBackspace)) field->Backspace();
  if (editable && input.GetKeyDown(Key::kReturn)) {
    if (field->multi_line)
      field->Insert("\n");
    else
      SetFocus(nullptr);
  }
  return editable;
}

void UiSystem::Navigate() {
  const Input& in = runtime_.Require<Input>();
  // The arrows, the d-pad, Return and the south button always work, so rebinding can never lock a
  // player out of the menus; the actions of the axis and the primary action work as well.
  const InputActions& actions = in.Actions();
  // The first match wins, so there are no diagonal moves. Up is -1 because y points down.
  Vec2 dir;
  if (in.GetKeyDown(Key::kLeft) || in.GetPadButtonDown(PadButton::kDpadLeft) ||
      in.GetActionDown(actions.axis_negative))
    dir = {-1, 0};
  else if (in.GetKeyDown(Key::kRight) || in.GetPadButtonDown(PadButton::kDpadRight) ||
           in.GetActionDown(actions.axis_positive))
    dir = {1, 0};
  else if (in.GetKeyDown(Key::kUp) || in.GetPadButtonDown(PadButton::kDpadUp))
    dir = {0, -1};
  else if (in.GetKeyDown(Key::kDown) || in.GetPadButtonDown(PadButton::kDpadDown))
    dir = {0, 1};
  const bool press = in.GetKeyDown(Key::kReturn) || in.GetPadButtonDown(PadButton::kSouth) ||
                     in.GetActionDown(actions.primary);
  if (dir == Vec2{} && !press) return;
  if (in.WorldOwnsKeys()) return;  // the world is steering: these keys are its

  CollectNodes();
  // A dialog on top keeps the highlight inside itself.
  const SceneObject* scope = nullptr;
  // The loop keeps the last match, so of two dialogs in one canvas the later one sets the scope.
  for (const Node& node : nodes_)
    if (const Modal* modal = node.object->GetComponent<Modal>(); modal && modal->IsEnabled())
      scope = node.object;
  auto inside = [scope](const SceneObject& object) { return !scope || IsWithin(object, *scope); };
  Button* current = highlighted_.Get();
  // The button may have been disabled or covered by a dialog since it was chosen; a press in this
  // frame then clicks nothing.
  if (current && (!Usable(current) || !inside(current->Owner()))) SetHighlight(nullptr), current = nullptr;
  // A press takes precedence over a direction in the same frame.
  if (press) {
    if (current && cue_) cue_(UiCue::kClick);
    if (current) current->Click();
    return;
  }
  const Vec2 from = current ? ScreenRectOf(current->Owner()).Center() : Vec2{};
  Button* best = nullptr;
  float best_score = 0;
  for (const Node& node : nodes_) {
    Button* b = node.object->GetComponent<Button>();
    if (b == current || !Usable(b) || !inside(*node.object)) continue;
    const Vec2 c = node.placement.rect.Center();
    float score;
    if (!current) {
      // A pixel of y outweighs 10000 of x: (900, 100) scores 1000900 and comes before (0, 101) at
      // 1010000. The nav_first bonus is worth 100000 pixels of y.
      score = c.y * 1e4f + c.x - (b->nav_first ? 1e9f : 0);  // nothing chosen yet: the first in reading order
    } else {
      const Vec2 d = c - from;
      const float along = d.x * dir.x + d.y * dir.y;
      // Buttons level with the current one or behind it are no candidates.
      if (along < 1) continue;
      // The lowest score wins. Moving right, a button 100 ahead scores 100, while one 60 ahead and
      // 30 lower scores 60 + 2 * 30 = 120 and loses.
      score = along + 2 * std::fabs(d.x * dir.y - d.y * dir.x);  // prefer straight ahead over sideways
    }
    if (!best || score < best_score) best = b, best_score = score;
  }
  // With nothing in that direction the highlight stays and no cue sounds.
  if (!best) return;
  SetHighlight(best);
  if (cue_) cue_(UiCue::kMove);
}

void UiSystem::SetHighlight(Button* button) {
  if (Button* old = highlighted_.Get()) old->highlighted_ = false;
  highlighted_ = button;
  if (!button) return;
  button->highlighted_ = true;
  // Goes on past the first scroll view, so nested ones each bring the button into view, innermost
  // first. A button outside a view's content does not scroll that view.
  for (SceneObject* at = button->Owner().Parent(); at; at = at->Parent())
    if (ScrollRect* scroll = at->GetComponent<ScrollRect>();
        scroll && scroll->IsActiveAndEnabled() && scroll->content &&
        IsWithin(button->Owner(), *scroll->content.Get()))
      scroll->ScrollIntoView(button->Owner());
}

bool QueueUiPointer(World& runtime, PointerPhase phase, int id, std::string_view path,
                    std::string_view where) {
  SceneObject* object = runtime.Find(path);
  if (!object || !CanvasOf(*object)) {
    Log::Error(std::string(where) + ": no active UI object '" + std::string(path) + "'");
    return false;
  }
  // The event is aimed at the centre of the object's current rectangle and names no target, so the
  // hit test decides who receives it.
  runtime.Require<Input>().QueuePointer({id, phase, ScreenRectOf(*object).Center()});
  return true;
}

bool QueueUiClick(World& runtime, std::string_view path, std::string_view where) {
  // A failed down queues no up. Both events are placed before either is handled, so they share one
  // position.
  if (!QueueUiPointer(runtime, PointerPhase::kDown, UiSystem::kClickPointerId, path, where)) return false;
  return QueueUiPointer(runtime, PointerPhase::kUp, UiSystem::kClickPointerId, path, where);
}

}  // namespace engine
