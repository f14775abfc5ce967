/*
 * Swaps two objects: opening activates the guide's own object and then deactivates `hide`, and
 * closing reverses both. Without a `hide` set, only the guide itself changes.
 */
#include "src/ui/ControlsGuide.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace sparkroll {

void ControlsGuide::Open() {
  Owner().SetActive(true);
  if (hide) hide->SetActive(false);
}

void ControlsGuide::Close() {
  Owner().SetActive(false);
  if (hide) hide->SetActive(true);
}

void ControlsGuide::OnFrame() {
  const engine::Input& input = engine::Runtime::Current().GetInput();
  if (input.GetKeyDown(engine::Key::kEscape) || input.GetPadButtonDown(engine::PadButton::kEast)) Close();
}

}  // namespace sparkroll
