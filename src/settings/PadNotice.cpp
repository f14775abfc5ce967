/*
 * Shows the last entry of the input's list of unknown pads in a Text, rewriting it only when the
 * length of that list differs from shown_.
 */
#include "src/settings/PadNotice.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"

namespace sparkroll {

void PadNotice::OnFrame() {
  const auto& pads = engine::Runtime::Current().GetInput().UnknownPads();
  if (pads.size() == shown_) return;
  // Stored before the Text is looked up, so an object without one searches once per change, not
  // every frame.
  shown_ = pads.size();
  auto* text = Owner().GetComponent<engine::Text>();
  if (!text) return;
  const engine::UnknownPad& pad = pads.back();
  text->text = "Gamepad \"" + pad.name + "\" (GUID " + pad.guid +
               ") is not known to SDL.\nTo use it, add a mapping line for it to " +
               engine::App::PersistentDataPath() + "/gamecontrollerdb.txt and restart.";
}

}  // namespace sparkroll
