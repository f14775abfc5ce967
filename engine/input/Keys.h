// The keys and gamepad buttons the engine knows, with the names scripts and the settings file use.
// Keys are physical positions (the front end maps scancodes), named as on a US keyboard; gamepad
// buttons are positions too (kSouth is "A" on an Xbox pad, "cross" on a PlayStation one).
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Grouped by kind, one kind a line.
// clang-format off
enum class Key {
  kUnknown,
  kLeft, kRight, kUp, kDown,
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM, kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
  kSpace, kEscape, kReturn, kBackspace, kTab,
  kLeftShift, kRightShift, kLeftCtrl, kRightCtrl, kLeftAlt, kRightAlt,
  kInsert, kDelete, kHome, kEnd, kPageUp, kPageDown,
  kMinus, kEquals, kLeftBracket, kRightBracket, kBackslash, kSemicolon, kApostrophe, kGrave, kComma,
  kPeriod, kSlash,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kKeypad0, kKeypad1, kKeypad2, kKeypad3, kKeypad4, kKeypad5, kKeypad6, kKeypad7, kKeypad8, kKeypad9,
  kMouseRight,  // the right mouse button, bindable like a key (the left one is the pointer)
  kCount
};
// clang-format on

enum class PadButton {
  kSouth,
  kEast,
  kWest,
  kNorth,
  kStart,
  kBack,
  kDpadLeft,
  kDpadRight,
  kDpadUp,
  kDpadDown,
  kLeftShoulder,
  kRightShoulder,
  kLeftStick,
  kRightStick,
  kCount
};

/// "Left", "Right", "Space", "A", "7", "F1", "LeftShift", ... (the names scripts use), in any case
/// ("space" is kSpace); kUnknown for anything else.
Key KeyFromName(std::string_view name);
/// Every key name, space-separated, as KeyName writes them: what a message about an unknown key lists.
std::string KeyNameList();
/// The name of `key`; "Unknown" for kUnknown and for anything out of range.
const char* KeyName(Key key);

/// "South", "Start", "DpadLeft", "LeftShoulder", ...; kCount for anything else.
PadButton PadButtonFromName(std::string_view name);
/// The name of `button`; "" for kCount.
const char* PadButtonName(PadButton button);

}  // namespace engine
