/*
 * Stores two key slots and one pad button per action and answers lookups in both directions.
 * BindKey and BindPad keep each input unique by clearing it elsewhere before storing it, whereas
 * Set stores as given, so a table filled through Set needs IsValid.
 */
#include "engine/input/InputBindings.h"

#include <iterator>

namespace engine {
namespace {

constexpr const char* kActionNames[] = {"Left", "Right", "Jump", "Pause"};
// Names are indexed by the enum value, so a new action without a name fails to compile.
static_assert(std::size(kActionNames) == static_cast<size_t>(kActionCount));

}  // namespace

const char* ActionName(Action action) {
  const auto i = static_cast<size_t>(action);
  return i < std::size(kActionNames) ? kActionNames[i] : "";
}

Action ActionFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kActionNames); ++i)
    if (name == kActionNames[i]) return static_cast<Action>(i);
  return Action::kCount;
}

InputBindings InputBindings::Defaults() {
  InputBindings b;
  b.actions_[static_cast<int>(Action::kLeft)] = {{Key::kLeft, Key::kA}, PadButton::kDpadLeft};
  b.actions_[static_cast<int>(Action::kRight)] = {{Key::kRight, Key::kD}, PadButton::kDpadRight};
  b.actions_[static_cast<int>(Action::kJump)] = {{Key::kSpace, Key::kUnknown}, PadButton::kSouth};
  b.actions_[static_cast<int>(Action::kPause)] = {{Key::kEscape, Key::kP}, PadButton::kStart};
  return b;
}

void InputBindings::BindKey(Action action, int slot, Key key) {
  if (action == Action::kCount || slot < 0 || slot >= ActionBinding::kKeySlots || key == Key::kCount) return;
  // The sweep includes the action's own slots: binding Space to slot 1 of the default Jump moves
  // it there and leaves slot 0 empty. Clearing with kUnknown skips the sweep and touches just the
  // one slot.
  if (key != Key::kUnknown)
    for (auto& other : actions_)
      for (Key& k : other.keys)
        if (k == key) k = Key::kUnknown;
  actions_[static_cast<int>(action)].keys[static_cast<size_t>(slot)] = key;
}

void InputBindings::BindPad(Action action, PadButton button) {
  if (action == Action::kCount) return;
  if (button != PadButton::kCount)
    for (auto& other : actions_)
      if (other.pad == button) other.pad = PadButton::kCount;
  actions_[static_cast<int>(action)].pad = button;
}

Action InputBindings::ActionOfKey(Key key) const {
  // Empty slots hold kUnknown, so without this test the lookup would return the first action with
  // an empty slot.
  if (key == Key::kUnknown) return Action::kCount;
  for (size_t a = 0; a < actions_.size(); ++a)
    for (Key k : actions_[a].keys)
      if (k == key) return static_cast<Action>(a);
  return Action::kCount;
}

bool InputBindings::IsValid() const {
  std::array<bool, static_cast<size_t>(Key::kCount)> key_used{};
  std::array<bool, static_cast<size_t>(PadButton::kCount)> pad_used{};
  for (const auto& action : actions_) {
    for (Key k : action.keys) {
      const auto i = static_cast<size_t>(k);
      // Set does not check values, so the range is tested before the key is used as an index.
      if (i >= key_used.size()) return false;
      if (k == Key::kUnknown) continue;
      if (key_used[i]) return false;
      key_used[i] = true;
    }
    const auto p = static_cast<size_t>(action.pad);
    // A value equal to the size is kCount, meaning no button, and may occur in several actions;
    // only larger values are out of range.
    if (p > pad_used.size()) return false;
    if (p == pad_used.size()) continue;
    if (pad_used[p]) return false;
    pad_used[p] = true;
  }
  return true;
}

}  // namespace engine
