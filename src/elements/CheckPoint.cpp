/*
 * Guards a one-time reaction with a flag: the first frame clears it, and the ball's first touch
 * sets it and triggers the feedback and the restart point.
 */
#include "src/elements/CheckPoint.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "src/elements/Ball.h"
#include "src/game/GameManager.h"
#include "src/services/SoundManager.h"

namespace sparkroll {

void CheckPoint::OnFirstFrame() {
  // The flag is also a registered field, so a stored true is overwritten here.
  activated = false;
  ps = Owner().FindChild("ps");
  if (ps) ps->SetActive(false);
}

void CheckPoint::OnTriggerEnter(engine::Collider2D& other) {
  if (activated || !IsBall(other)) return;
  if (SoundManager::instance) SoundManager::instance->Checkpoint();
  activated = true;
  if (engine::SceneObject* light = Owner().FindChild("light")) light->SetLocalScale({1, 1, 1});
  if (ps) ps->SetActive(true);
  other.Owner().BroadcastMessage("ExtraEmition");
  if (GameManager::instance) GameManager::instance->SetCheckPoint(&Owner());
}

}  // namespace sparkroll
