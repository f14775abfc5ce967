/*
 * Each public effect method hands its own clip to Play, which puts it on the source found in
 * OnCreate.
 */
#include "src/services/SoundManager.h"

#include "engine/core/SceneObject.h"
#include "src/common/SingleInstance.h"

namespace sparkroll {

void SoundManager::OnCreate() {
  if (!ClaimSingleInstance(instance, *this)) return;
  source = Owner().GetComponent<engine::AudioSource>();
}

void SoundManager::Play(const engine::AudioClipRef& clip) {
  // Without a source, as in a duplicate or before OnCreate, or with an empty clip, the call passes
  // silently.
  if (source && clip) source->PlayOneShot(clip, 1.0f);
}

void SoundManager::Jump() {
  Play(jump);
}
void SoundManager::Bounced() {
  Play(bounced);
}
void SoundManager::Bonus() {
  Play(bonus);
}
void SoundManager::Checkpoint() {
  Play(checkpoint);
}
void SoundManager::Die() {
  Play(die);
}
void SoundManager::Pause() {
  Play(pause);
}
void SoundManager::UnPause() {
  Play(unpause);
}
void SoundManager::Win() {
  Play(win);
}

}  // namespace sparkroll
