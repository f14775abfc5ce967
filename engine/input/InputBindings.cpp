/*
 * Looks up actions by name and keeps the table of keys and pad buttons that drive them. An action
 * is an index into both the game's list and this table, so the two must keep the same order.
 * Binding clears the old holder first, while IsValid checks tables filled through Set, which
 * clears nothing.
 */
#include "engine/input/InputBindings.h"

namespace engine {

const char* InputActions::Name(Action action) const {
  return action >= 0 && action < Count() ? actions[static_cast<size_t>(action)].name.c_str() : "";
}

Action InputActions::Find(std::string_view name) const {
  for (int a = 0; a < Count(); ++a)
    if (actions[static_cast<size_t>(a)].name == name) return a;
  return kNoAction;
}

InputBindings::InputBindings(const InputActions& actions) {
  for (const ActionInfo& action : actions.actions) actions_.push_back(action.defaults);
}

const ActionBinding& InputBindings::Of(Action action) const {
  // Static, so the reference returned for an action out of range stays valid.
  static const ActionBinding kNone;
  return InRange(action) ? actions_[static_cast<size_t>(action)] : kNone;
}

void InputBindings::BindKey(Action action, int slot, Key key) {
  if (!InRange(action) || slot < 0 || slot >= ActionBinding::kKeySlots || key == Key::kCount) return;
  // kUnknown marks an empty slot and may appear many times, so clearing a slot takes nothing from
  // the others.
  if (key != Key::kUnknown)
    for (auto& other : actions_) {
      for (Key& k : other.keys)
        if (k == key) k = Key::kUnknown;
      for (Key& k : other.world_keys)
        if (k == key) k = Key::kUnknown;
    }
  // Written after the clearing loop, which also covers this action: moving a key from slot 0 to
  // slot 1 leaves slot 0 empty.
  actions_[static_cast<size_t>(action)].keys[static_cast<size_t>(slot)] = key;
}

void InputBindings::BindPad(Action action, PadButton button) {
  if (!InRange(action)) return;
  if (button != PadButton::kCount)
    for (auto& other : actions_)
      if (other.pad == button) other.pad = PadButton::kCount;
  actions_[static_cast<size_t>(action)].pad = button;
}

Action InputBindings::ActionOfKey(Key key) const {
  if (key == Key::kUnknown) return kNoAction;
  for (int a = 0; a < Count(); ++a)
    for (Key k : actions_[static_cast<size_t>(a)].keys)
      if (k == key) return a;
  return kNoAction;
}

void InputBindings::YieldWorldKeys() {
  for (auto& action : actions_)
    for (Key& w : action.world_keys)
      if (ActionOfKey(w) != kNoAction) w = Key::kUnknown;
}

bool InputBindings::IsValid() const {
  // Key slots and world slots share this one array, so a key held by one of each also makes the
  // table invalid.
  std::array<bool, static_cast<size_t>(Key::kCount)> key_used{};
  std::array<bool, static_cast<size_t>(PadButton::kCount)> pad_used{};
  auto take = [&key_used](Key k) {
    const auto i = static_cast<size_t>(k);
    if (i >= key_used.size()) return false;
    if (k == Key::kUnknown) return true;
    if (key_used[i]) return false;
    return key_used[i] = true;
  };
  for (const auto& action : actions_) {
    for (Key k : action.keys)
      if (!take(k)) return false;
    for (Key k : action.world_keys)
      if (!take(k)) return false;
    const auto p = static_cast<size_t>(action.pad);
    // An index equal to the size is kCount, meaning no button, and may repeat; a larger one is no
    // button value at all.
    if (p > pad_used.size()) return false;
    if (p == pad_used.size()) continue;
    if (pad_used[p]) return false;
    pad_used[p] = true;
  }
  return true;
}

}  // namespace engine
