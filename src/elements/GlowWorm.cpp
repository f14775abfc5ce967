/*
 * A one-way flag picks the direction of a constant per-frame move; the ball's touch sets it and
 * nothing here clears it.
 */
#include "src/elements/GlowWorm.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "src/elements/Ball.h"

namespace sparkroll {
namespace {
// Units per frame, not per second: at 60 frames a second the worm covers 300 units each second.
constexpr float kStep = 5;
}

void GlowWorm::OnFrame() {
  Owner().SetPosition(Owner().Position() + engine::Vec3{0, hide ? -kStep : kStep, 0});
}

void GlowWorm::OnTriggerEnter(engine::Collider2D& other) {
  if (!IsBall(other)) return;
  Owner().SetPosition(Owner().Position() + engine::Vec3{0, -kStep, 0});
  hide = true;
  flyTimeLeft = flyTime;
}

}  // namespace sparkroll
