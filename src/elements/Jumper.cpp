/*
 * Maps the pad's height setting to a speed and overwrites the ball's vertical velocity with it, so
 * a fast fall and a slow one bounce alike.
 */
#include "src/elements/Jumper.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/elements/Ball.h"

namespace sparkroll {
namespace {
constexpr float kNormalSpeed = 11;
constexpr float kRaisedSpeeds[] = {13.5f, 16.0f, 18.5f};
}  // namespace

float Jumper::SpeedFor(int value) {
  // 2 reads index 1 and gives 16; 0, 4 and -1 give 11.
  return value >= 1 && value <= 3 ? kRaisedSpeeds[value - 1] : kNormalSpeed;
}

void Jumper::OnTriggerEnter(engine::Collider2D& other) {
  if (!IsBall(other)) return;
  auto* rb = other.Owner().GetComponent<engine::Rigidbody2D>();
  if (!rb) return;
  rb->SetVelocity({rb->Velocity().x, SpeedFor(height)});
}

}  // namespace sparkroll
