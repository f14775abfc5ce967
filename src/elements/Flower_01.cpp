/*
 * Runs on one countdown: a touch fills it, each physics step inside refills it, and OnFrame drains
 * it and reopens the flower once it is spent.
 */
#include "src/elements/Flower_01.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "src/elements/Ball.h"

namespace sparkroll {

void Flower_01::OnEluminate() {
  if (ps_elumination) ps_elumination->Play();
}

void Flower_01::OnFirstFrame() {
  hideTime = 3;
  anim = Owner().GetComponent<engine::Animator>();
  // Flowers placed side by side should not sway in step.
  if (anim) anim->Play(anim->CurrentState(), engine::Random::Range(0.0f, 10.0f));
  if (engine::SceneObject* ps = Owner().FindChild("ps"))
    ps_elumination = ps->GetComponent<engine::ParticleSystem>();
}

void Flower_01::OnFrame() {
  // With hideTime at 3 and frames of 0.02 s, about 150 frames pass here after the ball leaves
  // before the flower reopens.
  if (hideTimeLeft > 0) {
    hideTimeLeft -= engine::Time::Delta();
    return;
  }
  hidden = false;
  if (anim) anim->SetBool("hidden", false);
}

void Flower_01::OnTriggerEnter(engine::Collider2D& other) {
  if (!IsBall(other)) return;
  if (anim) {
    // The flag is set before the state is played, because a false "hidden" would let the animator
    // go straight back to idle.
    anim->SetBool("hidden", true);
    anim->Play(ANIM_HIDE);
  }
  hidden = true;
  hideTimeLeft = hideTime;
}

void Flower_01::OnTriggerStay(engine::Collider2D& other) {
  if (IsBall(other)) hideTimeLeft = hideTime;
}

}  // namespace sparkroll
