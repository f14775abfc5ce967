/*
 * Maps keys and gamepad buttons to their text names and back through two tables indexed by enum
 * value, so both directions read the same strings. A name is found by a linear scan, a value by a
 * range check and an index. The two enums differ in how a miss shows: keys have an unknown entry
 * at index 0, while pad buttons use the count past the last entry.
 */
#include "engine/input/Keys.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace engine {
namespace {

// In the order of Key, one kind a line.
// clang-format off
constexpr const char* kKeyNames[] = {
    "Unknown",
    "Left", "Right", "Up", "Down",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Escape", "Return", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Apostrophe", "Grave",
    "Comma", "Period", "Slash",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8",
    "Keypad9",
    "MouseRight",
};
// clang-format on
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::kCount));

constexpr const char* kPadNames[] = {
    "South",     "East",   "West",     "North",        "Start",         "Back",      "DpadLeft",
    "DpadRight", "DpadUp", "DpadDown", "LeftShoulder", "RightShoulder", "LeftStick", "RightStick",
};
// Catches a missing or extra name, but not two names swapped: the order has to be kept by hand.
static_assert(std::size(kPadNames) == static_cast<size_t>(PadButton::kCount));

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Folds ASCII letters only, so the result does not depend on the locale.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The size check comes first because std::equal reads as many characters of `b` as `a` has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The index of `name` in `names` from `first` on, or `missing`.
template <size_t N>
size_t IndexOf(const char* const (&names)[N], std::string_view name, size_t first, size_t missing,
               bool any_case) {
  for (size_t i = first; i < N; ++i)
    if (any_case ? SameIgnoringCase(name, names[i]) : name == names[i]) return i;
  return missing;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  // Starts at 1, past "Unknown", and a miss gives 0, which is kUnknown. "space" matches "Space" at
  // index 41, the value of kSpace.
  return static_cast<Key>(IndexOf(kKeyNames, name, 1, 0, true));
}

std::string KeyNameList() {
  std::string list;
  for (size_t i = 1; i < std::size(kKeyNames); ++i) (list += list.empty() ? "" : " ") += kKeyNames[i];
  return list;
}

const char* KeyName(Key key) {
  // A negative value turns into a huge size_t, so the one comparison below covers both ends of the
  // range.
  const auto i = static_cast<size_t>(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : kKeyNames[0];
}

PadButton PadButtonFromName(std::string_view name) {
  // Case counts here, unlike for keys: "south" matches nothing and gives the table's size, which
  // the assert above ties to kCount.
  return static_cast<PadButton>(IndexOf(kPadNames, name, 0, std::size(kPadNames), false));
}

const char* PadButtonName(PadButton button) {
  const auto i = static_cast<size_t>(button);
  return i < std::size(kPadNames) ? kPadNames[i] : "";
}

}  // namespace engine
