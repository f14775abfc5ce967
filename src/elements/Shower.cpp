/*
 * Counts the ball's touches and, once there are enough, starts a coroutine that reveals the list
 * over time while the trigger handler returns at once.
 */
#include "src/elements/Shower.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "src/elements/Ball.h"

namespace sparkroll {

void Shower::OnFirstFrame() {
  collides = 0;
  for (auto& o : showList)
    if (o) o->SetActive(false);
}

void Shower::OnTriggerEnter(engine::Collider2D& other) {
  if (!IsBall(other)) return;
  if (++collides < collidesTarget) return;
  if (psSelf) {
    if (engine::SceneObject* effect = engine::Instantiate(psSelf, Owner().Position())) {
      // With a showDelay of 0.35 and four objects the effect lasts 0.35 × 1.5 × 6 = 3.15 s,
      // against 2.1 s for the reveal.
      if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>()) {
        // The shower's own effect outlasts the reveal by two steps.
        particles->duration = showDelay * 1.5f * static_cast<float>(showList.size() + 2);
        particles->Play();
      }
    }
  }
  HideAllObjects();
  StartSequence(ShowAllObjects());
}

void Shower::HideAllObjects() {
  for (auto& o : hideList)
    if (o) engine::Destroy(o.Get());
}

engine::Sequence Shower::ShowAllObjects() {
  for (size_t i = 0; i < showList.size(); ++i) {
    // An empty entry shows nothing but still takes its full step of 1.5 × showDelay.
    if (showList[i] && ps) engine::Instantiate(ps, showList[i]->Position());
    co_await engine::WaitSeconds{showDelay};
    // Tested again because the object may have been destroyed during the wait.
    if (showList[i]) showList[i]->SetActive(true);
    co_await engine::WaitSeconds{showDelay * 0.5f};
  }
  if (destroyAfterShow) engine::Destroy(&Owner());
}

}  // namespace sparkroll
