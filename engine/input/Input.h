// Named input: the game's axis and buttons (its actions, InputBindings.h), fed by the keyboard, a
// gamepad, a script or a driver through the binding table, plus the pointer events of the frame. Sources
// write raw state; Update() turns it into this frame's axis value and "went down this frame" edges. A
// press that is released again before the frame starts still counts as a press in that frame: a tap
// shorter than a frame is never lost.
//
// Rebinding: BeginCapture() waits for the next key (or pad button) press and hands it over through
// TakeCapture(); Escape cancels. While a capture waits, and in the frame it ends, no edge is seen by
// anyone else, so the press that is being bound does not also steer, pause or press a menu button.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/input/InputBindings.h"
#include "engine/input/Keys.h"

namespace engine {

enum class PointerPhase { kDown, kMove, kUp };

struct PointerEvent {
  int id = 0;
  PointerPhase phase = PointerPhase::kDown;
  Vec2 screen;  // pixels, origin top-left

  bool operator==(const PointerEvent&) const = default;
};

struct WheelEvent {
  Vec2 screen;        // the mouse position, pixels
  float notches = 0;  // > 0: turned away from the user (scrolls towards the top)
};

/// What the player touched last: nothing yet, a pointer (mouse or finger) or a key or gamepad.
enum class InputDevice { kNone, kPointer, kKeysOrPad };

enum class CaptureKind { kKey, kPadButton };

struct CaptureResult {
  bool cancelled = false;             // Escape was pressed
  Key key = Key::kUnknown;            // the key pressed, for a key capture
  PadButton pad = PadButton::kCount;  // the button pressed, for a pad capture
};

/// A joystick that is not a known game controller, as the front end reports it.
struct UnknownPad {
  std::string name;
  std::string guid;  // SDL's GUID string, the key of a mapping line
};

class Input : public RuntimeSystem {
 public:
  /// Axis easing, as players of the genre expect: keys ramp at 3 units/s, return at 3 units/s and
  /// snap through zero on reversal; analog sticks are read directly past a dead zone.
  static constexpr float kAxisSensitivity = 3.0f;
  static constexpr float kAxisGravity = 3.0f;
  static constexpr float kStickDeadZone = 0.2f;

  /// Start of a frame: computes axes and edges from the raw state fed since the last frame.
  void Update(float unscaled_dt);

  /// The game's actions; their defaults become the binding table.
  void SetActions(InputActions actions);
  const InputActions& Actions() const { return actions_; }
  /// Whether the world owns the keys (in play, no menu open), asked at each Update() while time runs;
  /// only then do the world keys of the bindings count.
  void SetWorldOwnsKeys(std::function<bool()> owns) { world_owns_keys_ = std::move(owns); }
  /// The answer of this frame's Update().
  bool WorldOwnsKeys() const { return world_owns_now_; }

  // Queries.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  /// An action's bound keys or pad button held (the primary action also by the driver).
  bool GetAction(Action action) const { return InRange(action) && action_now_[Index(action)]; }
  /// The action went down this frame (never while a capture waits).
  bool GetActionDown(Action action) const {
    return InRange(action) && action_now_[Index(action)] && !action_before_[Index(action)];
  }
  bool GetKey(Key key) const { return keys_now_[static_cast<int>(key)]; }
  bool GetKeyDown(Key key) const {
    return keys_now_[static_cast<int>(key)] && !keys_before_[static_cast<int>(key)];
  }
  /// Pointer events of this frame, in the order they happened.
  const std::vector<PointerEvent>& Pointers() const { return pointers_now_; }
  /// Mouse wheel turns of this frame, in order.
  const std::vector<WheelEvent>& Wheels() const { return wheels_now_; }
  /// Text typed this frame (UTF-8), for the focused text field.
  const std::string& TypedText() const { return text_now_; }
  /// Gamepad buttons by position (menus read the d-pad and the south button directly).
  bool GetPadButton(PadButton button) const { return pad_now_[static_cast<int>(button)]; }
  bool GetPadButtonDown(PadButton button) const {
    return pad_now_[static_cast<int>(button)] && !pad_before_[static_cast<int>(button)];
  }

  /// The binding table used from the next Update() on.
  void SetBindings(const InputBindings& bindings) { bindings_ = bindings; }
  /// The table in use (the defaults until the settings set one).
  const InputBindings& Bindings() const { return bindings_; }

  /// Waits for the next press of a key (or of a pad button); replaces a capture already waiting.
  void BeginCapture(CaptureKind kind) { capture_ = kind, capture_result_.reset(); }
  /// Forgets a waiting capture and its result.
  void CancelCapture() { capture_.reset(), capture_result_.reset(); }
  /// A capture waits for its press.
  bool Capturing() const { return capture_.has_value(); }
  /// The finished capture, once; nothing while it waits or when none was begun.
  std::optional<CaptureResult> TakeCapture();

  /// Updated by Update(): a pointer press, or a key, pad button or stick push of this frame.
  InputDevice LastDevice() const { return last_device_; }

  /// Joysticks without a game-controller mapping, in the order they were reported.
  const std::vector<UnknownPad>& UnknownPads() const { return unknown_pads_; }
  /// The front end's report of such a joystick.
  void ReportUnknownPad(UnknownPad pad) { unknown_pads_.push_back(std::move(pad)); }

  // Sources.
  void SetKey(Key key, bool down);
  void SetPadButton(PadButton button, bool down);
  /// The left stick's x in -1..1.
  void SetPadStickX(float x) { pad_stick_x_ = x; }
  void QueuePointer(PointerEvent e) { pointers_pending_.push_back(e); }
  /// A mouse wheel turn at the mouse position, delivered with the next frame.
  void QueueWheel(WheelEvent e) { wheels_pending_.push_back(e); }
  /// Text from the platform's text-input events (UTF-8), delivered with the next frame.
  void QueueText(std::string_view utf8) { text_pending_ += utf8; }
  /// Releases everything held (focus lost: nothing keeps rolling when focus returns).
  void ReleaseAll();
  /// An overriding source for the axis and the primary action (the autopilot); nullptr to stop.
  void SetDriver(const float* axis, const bool* press) { driver_axis_ = axis, driver_press_ = press; }

 private:
  static size_t Index(Action action) { return static_cast<size_t>(action); }
  bool InRange(Action action) const { return action >= 0 && Index(action) < action_now_.size(); }
  bool ButtonRaw(std::string_view name, bool now) const;
  using KeyStates = std::array<bool, static_cast<int>(Key::kCount)>;
  using PadStates = std::array<bool, static_cast<int>(PadButton::kCount)>;
  bool Held(Action action, const KeyStates& keys, const PadStates& pad) const;
  void RunCapture();

  std::array<bool, static_cast<int>(Key::kCount)> keys_raw_{};
  std::array<bool, static_cast<int>(Key::kCount)> keys_pressed_{};  // went down since the last Update()
  std::array<bool, static_cast<int>(Key::kCount)> keys_now_{};
  std::array<bool, static_cast<int>(Key::kCount)> keys_before_{};
  std::array<bool, static_cast<int>(PadButton::kCount)> pad_raw_{};
  std::array<bool, static_cast<int>(PadButton::kCount)> pad_pressed_{};
  std::array<bool, static_cast<int>(PadButton::kCount)> pad_now_{};
  std::array<bool, static_cast<int>(PadButton::kCount)> pad_before_{};
  float pad_stick_x_ = 0;
  float horizontal_ = 0;
  float horizontal_raw_ = 0;
  InputActions actions_;
  std::vector<bool> action_now_;
  std::vector<bool> action_before_;
  std::vector<bool> action_tapped_;  // down last frame only through taps already released
  InputBindings bindings_;
  std::function<bool()> world_owns_keys_;
  bool world_owns_now_ = false;
  std::optional<CaptureKind> capture_;
  std::optional<CaptureResult> capture_result_;
  bool capture_ended_ = false;  // the frame a capture ended in shows no edges either
  InputDevice last_device_ = InputDevice::kNone;
  std::vector<UnknownPad> unknown_pads_;
  const float* driver_axis_ = nullptr;
  const bool* driver_press_ = nullptr;
  std::vector<PointerEvent> pointers_pending_;
  std::vector<PointerEvent> pointers_now_;
  std::vector<WheelEvent> wheels_pending_;
  std::vector<WheelEvent> wheels_now_;
  std::string text_pending_;
  std::string text_now_;
};

}  // namespace engine
