/*
 * Collects raw key, pad, pointer, wheel and text input between frames and turns it into one
 * consistent picture per frame. The setters and queues touch only raw or pending state; Update
 * latches it, runs a waiting capture, derives actions through the binding table and finally eases
 * the axis. The queries compare the "now" and "before" arrays, so they change only when Update
 * runs. Its steps depend on their order, since captures need fresh edges and actions need the
 * press flags before they are cleared.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {
namespace {

// A key or button pressed since the last frame is down in this one, even when it is already up again; and
// such a press is a new one even when the last frame saw it down (a tap in each of two frames).
template <class States>
void TakeFrame(const States& raw, const States& pressed, States& now, States& before) {
  before = now;
  for (size_t i = 0; i < now.size(); ++i) {
    now[i] = raw[i] || pressed[i];
    if (pressed[i]) before[i] = false;
  }
}

}  // namespace

void Input::SetActions(InputActions actions) {
  actions_ = std::move(actions);
  bindings_ = InputBindings(actions_);
  // The three action arrays share the size of the action list, and InRange tests against it, so
  // they must be resized together. Starting all false means a key already held gives a down edge
  // at the next Update.
  action_now_.assign(static_cast<size_t>(actions_.Count()), false);
  action_before_ = action_tapped_ = action_now_;
}

void Input::SetKey(Key key, bool down) {
  if (key == Key::kUnknown || key == Key::kCount) return;
  const auto k = static_cast<size_t>(key);
  if (down && !keys_raw_[k]) keys_pressed_[k] = true;  // a press, not a repeat of one held
  keys_raw_[k] = down;
}

void Input::SetPadButton(PadButton button, bool down) {
  if (button == PadButton::kCount) return;
  const auto b = static_cast<size_t>(button);
  if (down && !pad_raw_[b]) pad_pressed_[b] = true;
  pad_raw_[b] = down;
}

void Input::ReleaseAll() {
  // The press flags go too; otherwise a tap made just before the release would still show as down
  // in the next frame.
  keys_raw_.fill(false);
  keys_pressed_.fill(false);
  pad_raw_.fill(false);
  pad_pressed_.fill(false);
  pad_stick_x_ = 0;
}

std::optional<CaptureResult> Input::TakeCapture() {
  std::optional<CaptureResult> result;
  // Swapping with an empty optional hands the result over and clears it, so a second call returns
  // nothing.
  result.swap(capture_result_);
  return result;
}

bool Input::Held(Action action, const KeyStates& keys, const PadStates& pad) const {
  const ActionBinding& b = bindings_.Of(action);
  for (Key k : b.keys)
    if (k != Key::kUnknown && keys[static_cast<size_t>(k)]) return true;
  // World keys count only while this frame's ownership answer is true; the ordinary slots above
  // count regardless.
  if (world_owns_now_)
    for (Key k : b.world_keys)
      if (k != Key::kUnknown && keys[static_cast<size_t>(k)]) return true;
  return b.pad != PadButton::kCount && pad[static_cast<size_t>(b.pad)];
}

void Input::RunCapture() {
  if (!capture_) return;
  // Starts at 1 to pass over Key::kUnknown. The first new press in enum order decides. A pad
  // capture ignores keys other than Escape, which cancels either kind.
  for (int k = 1; k < static_cast<int>(Key::kCount); ++k) {
    if (!keys_now_[k] || keys_before_[k]) continue;
    if (static_cast<Key>(k) == Key::kEscape) {
      capture_result_ = CaptureResult{true, Key::kUnknown, PadButton::kCount};
    } else if (*capture_ == CaptureKind::kKey) {
      capture_result_ = CaptureResult{false, static_cast<Key>(k), PadButton::kCount};
    } else {
      continue;
    }
    break;
  }
  if (!capture_result_ && *capture_ == CaptureKind::kPadButton)
    for (int b = 0; b < static_cast<int>(PadButton::kCount); ++b)
      if (pad_now_[b] && !pad_before_[b]) {
        capture_result_ = CaptureResult{false, Key::kUnknown, static_cast<PadButton>(b)};
        break;
      }
  if (capture_result_) capture_.reset(), capture_ended_ = true;
}

void Input::Update(float unscaled_dt) {
  TakeFrame(keys_raw_, keys_pressed_, keys_now_, keys_before_);
  TakeFrame(pad_raw_, pad_pressed_, pad_now_, pad_before_);
  // Tested from left to right: an unset callback is never called, and with time stopped the world
  // owns nothing and is not asked.
  world_owns_now_ = world_owns_keys_ && Time::Scale() != 0 && world_owns_keys_();
  // Swapping and then clearing delivers what was queued since the last frame, drops the previous
  // frame's events and reuses both buffers.
  pointers_now_.swap(pointers_pending_);
  pointers_pending_.clear();
  wheels_now_.swap(wheels_pending_);
  wheels_pending_.clear();
  text_now_.swap(text_pending_);
  text_pending_.clear();

  // Past the dead zone the value is used as it is, not rescaled: 0.15 gives 0, and 0.5 stays 0.5.
  const float stick = std::fabs(pad_stick_x_) > kStickDeadZone ? std::clamp(pad_stick_x_, -1.0f, 1.0f) : 0.0f;
  if (stick != 0 || keys_now_ != keys_before_ || pad_now_ != pad_before_) {
    for (size_t k = 1; k < keys_now_.size(); ++k)
      if (keys_now_[k] && !keys_before_[k])
        last_device_ =
            static_cast<Key>(k) == Key::kMouseRight ? InputDevice::kPointer : InputDevice::kKeysOrPad;
    for (size_t b = 0; b < pad_now_.size(); ++b)
      if (pad_now_[b] && !pad_before_[b]) last_device_ = InputDevice::kKeysOrPad;
    if (stick != 0) last_device_ = InputDevice::kKeysOrPad;
  }
  // Comes after the key and pad checks, so a pointer press wins when both happen in one frame.
  for (const PointerEvent& e : pointers_now_)
    if (e.phase == PointerPhase::kDown) last_device_ = InputDevice::kPointer;

  capture_ended_ = false;
  // Must run before the "before" arrays are overwritten below, because it finds the press by
  // comparing them with "now".
  RunCapture();
  // A waiting or just finished capture owns this frame's presses.
  if (capture_ || capture_ended_) keys_before_ = keys_now_, pad_before_ = pad_now_;

  // Edges belong to actions, not keys: while one bound key is held, pressing the action's second
  // key gives no new edge.
  action_before_ = action_now_;
  for (Action a = 0; a < actions_.Count(); ++a) {
    action_now_[Index(a)] = Held(a, keys_now_, pad_now_);
    // Down last frame only through a tap that was already over: a new press now is a new edge.
    if (action_tapped_[Index(a)] && Held(a, keys_pressed_, pad_pressed_)) action_before_[Index(a)] = false;
    // Down now but no longer held in the raw state means the press was a tap that is already over.
    // The next frame uses this to tell a second tap from a continued hold.
    action_tapped_[Index(a)] = action_now_[Index(a)] && !Held(a, keys_raw_, pad_raw_);
  }
  // Cleared only here, because the loop above still reads the press flags.
  keys_pressed_.fill(false);
  pad_pressed_.fill(false);
  if (driver_press_ && *driver_press_ && InRange(actions_.primary))
    action_now_[Index(actions_.primary)] = true;
  // Repeated for actions after the driver's press is added, so that press shows no edge during a
  // capture either.
  if (capture_ || capture_ended_) action_before_ = action_now_;

  const float digital =
      (GetAction(actions_.axis_positive) ? 1.0f : 0.0f) - (GetAction(actions_.axis_negative) ? 1.0f : 0.0f);
  if (digital != 0) {
    // At 0.6 to the right, pressing left with a step of 0.1 s first drops to 0 and then moves to
    // -0.3.
    if (horizontal_ != 0 && (horizontal_ > 0) != (digital > 0)) horizontal_ = 0;  // snap through zero
    horizontal_ = digital > 0 ? std::min(digital, horizontal_ + kAxisSensitivity * unscaled_dt)
                              : std::max(digital, horizontal_ - kAxisSensitivity * unscaled_dt);
  } else if (horizontal_ > 0) {
    horizontal_ = std::max(0.0f, horizontal_ - kAxisGravity * unscaled_dt);
  } else if (horizontal_ < 0) {
    horizontal_ = std::min(0.0f, horizontal_ + kAxisGravity * unscaled_dt);
  }
  horizontal_raw_ = digital != 0 ? digital : (stick > 0 ? 1.0f : stick < 0 ? -1.0f : 0.0f);
  // Replaces the eased value while no axis key decides. Once the stick is let go, the axis eases
  // back from there: 0.5 becomes 0.2 after 0.1 s.
  if (stick != 0 && digital == 0) horizontal_ = stick;
  // Read through the pointer at each Update, so the driver's variable must stay alive until
  // SetDriver replaces it. The raw axis gets the same clamped value, not just its sign.
  if (driver_axis_) horizontal_ = horizontal_raw_ = std::clamp(*driver_axis_, -1.0f, 1.0f);
}

float Input::GetAxis(std::string_view name) const {
  return !actions_.axis.empty() && name == actions_.axis ? horizontal_ : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) const {
  return !actions_.axis.empty() && name == actions_.axis ? horizontal_raw_ : 0.0f;
}

bool Input::ButtonRaw(std::string_view name, bool now) const {
  const Action action = actions_.Find(name);
  // The two ends of the axis are not buttons by name; they are read through GetAxis or GetAction.
  if (!InRange(action) || action == actions_.axis_negative || action == actions_.axis_positive) return false;
  return now ? action_now_[Index(action)] : action_before_[Index(action)];
}

bool Input::GetButton(std::string_view name) const {
  return ButtonRaw(name, true);
}
bool Input::GetButtonDown(std::string_view name) const {
  return ButtonRaw(name, true) && !ButtonRaw(name, false);
}
bool Input::GetButtonUp(std::string_view name) const {
  return !ButtonRaw(name, true) && ButtonRaw(name, false);
}

}  // namespace engine
