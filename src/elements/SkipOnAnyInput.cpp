/*
 * Polls keys, pad buttons and pointers each frame and stops the timeline on a fresh press.
 */
#include "src/elements/SkipOnAnyInput.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace sparkroll {
namespace {

bool AnyPress(const engine::Input& input) {
  // Starts at 1, so the key with value 0 never counts as a press.
  for (int k = 1; k < static_cast<int>(engine::Key::kCount); ++k)
    if (input.GetKeyDown(static_cast<engine::Key>(k))) return true;
  for (int b = 0; b < static_cast<int>(engine::PadButton::kCount); ++b)
    if (input.GetPadButtonDown(static_cast<engine::PadButton>(b))) return true;
  for (const auto& p : input.Pointers())
    if (p.phase == engine::PointerPhase::kDown) return true;
  return false;
}

}  // namespace

void SkipOnAnyInput::OnFirstFrame() {
  if (!timeline) timeline = Owner().GetComponent<engine::Timeline>();
}

void SkipOnAnyInput::OnFrame() {
  // Input is scanned only while the timeline plays, so later presses do not stop it again.
  if (timeline && timeline->IsPlaying() && AnyPress(engine::Runtime::Current().GetInput())) timeline->Stop();
}

}  // namespace sparkroll
