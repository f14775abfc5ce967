/*
 * Keeps one finished string per hint and draws it. Each frame OnFrame works out the device and
 * compares it and the live bindings with the pair the string was built from; only a difference
 * leads to TextFor. `device_`, `bindings_` and `text_` therefore change together, and OnDraw just
 * lays out the result.
 */
#include "src/elements/Hint.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "src/player/GameActions.h"
#include "src/settings/SettingsPanel.h"

namespace sparkroll {
namespace {

// The device behind this frame's presses, or `current` when nothing was pressed.
HintDevice PressedDevice(const engine::Input& input, HintDevice current) {
  // The pointer only replaces the fallback, so a pad button or key pressed in this same frame
  // still wins; of those two the pad wins, its loop coming first.
  if (input.LastDevice() == engine::InputDevice::kPointer) current = HintDevice::kTouch;
  for (int b = 0; b < static_cast<int>(engine::PadButton::kCount); ++b)
    if (input.GetPadButtonDown(static_cast<engine::PadButton>(b))) return HintDevice::kPad;
  for (int k = 0; k < static_cast<int>(engine::Key::kCount); ++k)
    if (input.GetKeyDown(static_cast<engine::Key>(k))) return HintDevice::kKeys;
  return current;
}

// "A / ←": the bound keys of `action`, empty slots left out.
std::string Keys(const engine::ActionBinding& binding) {
  std::string out;
  for (engine::Key key : binding.keys) {
    if (key == engine::Key::kUnknown) continue;
    // The separator depends on what was written so far, not on the slot, so an empty first slot
    // leaves no leading " / ".
    out += (out.empty() ? "" : " / ") + KeyLabel(key);
  }
  return out.empty() ? "—" : out;
}

}  // namespace

// Reads the live bindings, not the `bindings_` snapshot, so it answers for any device at any time.
// An unknown `move` gives an empty string, which OnDraw skips.
std::string Hint::TextFor(HintDevice device) const {
  const engine::InputBindings& bindings = engine::Runtime::Current().GetInput().Bindings();
  const engine::ActionBinding& left = bindings.Of(kActionLeft);
  const engine::ActionBinding& right = bindings.Of(kActionRight);
  const engine::ActionBinding& jump = bindings.Of(kActionJump);
  if (move == "roll") {
    if (device == HintDevice::kTouch) return "Hold the left or right half of the screen to roll";
    if (device == HintDevice::kPad)
      return PadLabel(left.pad) + " / " + PadLabel(right.pad) + " or the stick to roll";
    return Keys(left) + "  and  " + Keys(right) + "  to roll";
  }
  if (move == "jump") {
    if (device == HintDevice::kTouch) return "Hold one side and tap the other to jump";
    if (device == HintDevice::kPad) return PadLabel(jump.pad) + " to jump";
    return Keys(jump) + " to jump";
  }
  if (move == "checkpoint") return "Touch the lantern: after a fall you may continue from it";
  if (move == "pad") return "Roll onto the pad to bounce high";
  return "";
}

void Hint::OnFrame() {
  const engine::Input& input = engine::Runtime::Current().GetInput();
  const HintDevice device = PressedDevice(input, device_);
  // Built again only when it may read differently, so a steady frame allocates nothing.
  if (!text_.empty() && device == device_ && input.Bindings() == bindings_) return;
  device_ = device;
  bindings_ = input.Bindings();
  text_ = TextFor(device_);
}

void Hint::OnDraw(engine::DrawList& list) {
  if (text_.empty()) return;
  const engine::Vec2 at = Owner().Position().xy();
  list.SetSort(engine::DrawSpace::kWorld, layer_.Resolve(sorting_layer), sorting_order);
  // The box is given by its corner: 7 by 1.2 around (10, 5) starts at (6.5, 4.4).
  list.Text(text_, {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y}, font_size, color,
            engine::TextAlign::kCenter, engine::TextAlign::kCenter, &cache_);
}

}  // namespace sparkroll
