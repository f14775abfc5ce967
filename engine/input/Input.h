// Named input: the axis "Horizontal" and the button "Jump", fed by the keyboard, a gamepad, a script
// or the autopilot, plus the pointer events of the frame. Sources write raw state; Update() turns it
// into this frame's axis value and "went down this frame" edges.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
  kUnknown, kLeft, kRight, kUp, kDown, kA, kD, kW, kS, kSpace, kEscape, kReturn, kP, kR, kBackspace, kTab,
  kCount
};

/// "Left", "Right", "Space", "A", ... (the names scripts use); kUnknown for anything else.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

enum class PadButton { kSouth, kEast, kWest, kNorth, kStart, kBack, kDpadLeft, kDpadRight, kDpadUp, kDpadDown, kCount };

enum class PointerPhase { kDown, kMove, kUp };

struct PointerEvent {
  int id = 0;
  PointerPhase phase = PointerPhase::kDown;
  Vec2 screen;  // pixels, origin top-left
};

struct WheelEvent {
  Vec2 screen;       // the mouse position, pixels
  float notches = 0;  // > 0: turned away from the user (scrolls towards the top)
};

class Input {
 public:
  /// Axis easing, as players of the genre expect: keys ramp at 3 units/s, return at 3 units/s and
  /// snap through zero on reversal; analog sticks are read directly past a dead zone.
  static constexpr float kAxisSensitivity = 3.0f;
  static constexpr float kAxisGravity = 3.0f;
  static constexpr float kStickDeadZone = 0.2f;

  /// Start of a frame: computes axes and edges from the raw state fed since the last frame.
  void Update(float unscaled_dt);

  // Queries.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  bool GetKey(Key key) const { return keys_now_[static_cast<int>(key)]; }
  bool GetKeyDown(Key key) const { return keys_now_[static_cast<int>(key)] && !keys_before_[static_cast<int>(key)]; }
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
  /// An overriding source for the axis and the jump button (the autopilot); nullptr to stop.
  void SetDriver(const float* axis, const bool* jump) { driver_axis_ = axis, driver_jump_ = jump; }

 private:
  bool ButtonRaw(std::string_view name, bool now) const;

  std::array<bool, static_cast<int>(Key::kCount)> keys_raw_{};
  std::array<bool, static_cast<int>(Key::kCount)> keys_now_{};
  std::array<bool, static_cast<int>(Key::kCount)> keys_before_{};
  std::array<bool, static_cast<int>(PadButton::kCount)> pad_raw_{};
  std::array<bool, static_cast<int>(PadButton::kCount)> pad_now_{};
  std::array<bool, static_cast<int>(PadButton::kCount)> pad_before_{};
  float pad_stick_x_ = 0;
  float horizontal_ = 0;
  float horizontal_raw_ = 0;
  bool jump_now_ = false;
  bool jump_before_ = false;
  const float* driver_axis_ = nullptr;
  const bool* driver_jump_ = nullptr;
  std::vector<PointerEvent> pointers_pending_;
  std::vector<PointerEvent> pointers_now_;
  std::vector<WheelEvent> wheels_pending_;
  std::vector<WheelEvent> wheels_now_;
  std::string text_pending_;
  std::string text_now_;
};

}  // namespace engine
