/*
 * Polls the restart inputs each frame and passes a fresh press to the GameManager instance, doing
 * nothing while there is none.
 */
#include "src/game/RestartKey.h"

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "src/game/GameManager.h"

namespace sparkroll {

void RestartKey::OnFrame() {
  const engine::Input& input = engine::Runtime::Current().GetInput();
  if (!input.GetKeyDown(engine::Key::kR) && !input.GetPadButtonDown(engine::PadButton::kBack)) return;
  if (GameManager::instance) GameManager::instance->Restart();
}

}  // namespace sparkroll
