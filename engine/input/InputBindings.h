// The binding table: which keys and which gamepad button drive each of the game's four actions. Input
// reads it every frame to compute the axis "Horizontal" (Left, Right) and the buttons "Jump" and
// "Pause"; the menus read it for navigation. A key or pad button drives at most one action: binding it
// to one takes it away from any other.
#pragma once

#include <array>
#include <string_view>

#include "engine/input/Keys.h"

namespace engine {

enum class Action { kLeft, kRight, kJump, kPause, kCount };

constexpr int kActionCount = static_cast<int>(Action::kCount);

/// "Left", "Right", "Jump", "Pause".
const char* ActionName(Action action);
/// The action of that name; kCount for anything else.
Action ActionFromName(std::string_view name);

struct ActionBinding {
  static constexpr int kKeySlots = 2;

  std::array<Key, kKeySlots> keys{};  // Key::kUnknown: an empty slot
  PadButton pad = PadButton::kCount;  // kCount: no pad button

  bool operator==(const ActionBinding&) const = default;
};

class InputBindings {
 public:
  /// Left: Left arrow, A, d-pad left. Right: Right arrow, D, d-pad right. Jump: Space, the south
  /// button. Pause: Escape, P, Start.
  static InputBindings Defaults();

  /// The keys and pad button of `action` (not kCount).
  const ActionBinding& Of(Action action) const { return actions_[static_cast<int>(action)]; }
  /// Replaces the binding of `action` as it is, taking nothing from other actions (reading a table);
  /// IsValid() tells whether the result binds anything twice.
  void Set(Action action, const ActionBinding& binding) {
    if (action != Action::kCount) actions_[static_cast<int>(action)] = binding;
  }
  /// Puts `key` (kUnknown clears) into `slot` of `action` and clears it from every other slot.
  void BindKey(Action action, int slot, Key key);
  /// Makes `button` (kCount clears) the pad button of `action`, taking it from any other action.
  void BindPad(Action action, PadButton button);
  /// The action `key` drives; kCount when none.
  Action ActionOfKey(Key key) const;
  /// False when a key or a pad button is bound to two slots.
  bool IsValid() const;

  bool operator==(const InputBindings&) const = default;

 private:
  std::array<ActionBinding, kActionCount> actions_{};
};

}  // namespace engine
