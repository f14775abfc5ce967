// The binding table: which keys and which gamepad button drive each of the game's actions. The game
// hands the engine its actions (names, default bindings, which two of them make the horizontal axis and
// which one presses the highlighted menu button); Input reads the table every frame to compute the axis
// and the buttons, and the menus read it for navigation. A key or pad button drives at most one action:
// binding it to one takes it away from any other.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Keys.h"

namespace engine {

/// An index into the game's list of actions.
using Action = int;
/// No action: an unknown name, a key bound to nothing.
inline constexpr Action kNoAction = -1;

struct ActionBinding {
  static constexpr int kKeySlots = 2;
  /// Extra default keys that count only while the world owns the keys (in play, no menu open): they may
  /// be keys the menus use for themselves, such as the arrows.
  static constexpr int kWorldSlots = 3;

  std::array<Key, kKeySlots> keys{};          // Key::kUnknown: an empty slot
  PadButton pad = PadButton::kCount;          // kCount: no pad button
  std::array<Key, kWorldSlots> world_keys{};  // Key::kUnknown: an empty slot

  bool operator==(const ActionBinding&) const = default;
};

struct ActionInfo {
  std::string name;
  ActionBinding defaults;
};

/// What a game tells the engine about its input.
struct InputActions {
  std::vector<ActionInfo> actions;
  std::string axis;                  // the name of the one axis
  Action axis_negative = kNoAction;  // its -1 end
  Action axis_positive = kNoAction;  // its +1 end
  Action primary = kNoAction;        // presses the highlighted menu button; the driver holds it

  int Count() const { return static_cast<int>(actions.size()); }
  /// The action's name; "" for anything out of range.
  const char* Name(Action action) const;
  /// The action of that name; kNoAction for anything else.
  Action Find(std::string_view name) const;
};

class InputBindings {
 public:
  InputBindings() = default;
  /// The defaults of `actions`.
  explicit InputBindings(const InputActions& actions);

  int Count() const { return static_cast<int>(actions_.size()); }
  /// The keys and pad button of `action`; an empty binding out of range.
  const ActionBinding& Of(Action action) const;
  /// Replaces the binding of `action` as it is, taking nothing from other actions (reading a table);
  /// IsValid() tells whether the result binds anything twice.
  void Set(Action action, const ActionBinding& binding) {
    if (InRange(action)) actions_[static_cast<size_t>(action)] = binding;
  }
  /// Puts `key` (kUnknown clears) into `slot` of `action` and clears it from every other slot.
  void BindKey(Action action, int slot, Key key);
  /// Makes `button` (kCount clears) the pad button of `action`, taking it from any other action.
  void BindPad(Action action, PadButton button);
  /// The action `key` drives through its key slots; kNoAction when none.
  Action ActionOfKey(Key key) const;
  /// Clears every world key that a key slot also holds (the player bound it): the slot wins.
  void YieldWorldKeys();
  /// False when a key or a pad button is bound to two slots.
  bool IsValid() const;

  bool operator==(const InputBindings&) const = default;

 private:
  bool InRange(Action action) const { return action >= 0 && action < Count(); }

  std::vector<ActionBinding> actions_;
};

}  // namespace engine
