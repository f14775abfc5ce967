#include "src/elements/Jumper.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/elements/Ball.h"

namespace sparkroll {
namespace {
constexpr float kNormalSpeed = 11;
constexpr float kRaisedSpeeds[] = {13.5f, 16.0f, 18.5f};

int64_t StepNow() {
  return engine::World::Current().Require<engine::PhysicsWorld>().StepCount();
}
}  // namespace

float Jumper::SpeedFor(int value) {
  // 2 reads index 1 and gives 16; 0, 4 and -1 give 11.
  return value >= 1 && value <= 3 ? kRaisedSpeeds[value - 1] : kNormalSpeed;
}

void Jumper::OnTriggerEnter(engine::Collider2D& other) {
  if (!IsBall(other)) return;
  auto* rb = other.Owner().GetComponent<engine::Rigidbody2D>();
  if (!rb) return;
  const int64_t step = StepNow();
  const bool just_landed = step - landed_step_ <= 1;
  rb->SetVelocity({just_landed ? landed_speed_x_ : rb->Velocity().x, SpeedFor(height)});
  thrown_step_ = step;
  thrown_ = rb;
}

void Jumper::OnCollisionEnter(const engine::Collision2D& collision) {
  // Only a landing on the top: a ball rolling onto the pad meets the base's edge, and keeps what that
  // does to it.
  constexpr float kFromAbove = 0.9f;
  if (!collision.collider || !collision.rigidbody || !IsBall(*collision.collider) ||
      collision.normal.y < kFromAbove)
    return;
  landed_step_ = StepNow();
  landed_speed_x_ = collision.rigidbody->PreviousVelocity().x;
  // Thrown in this very step, before the landing was heard.
  if (thrown_step_ == landed_step_ && thrown_) thrown_->SetVelocity({landed_speed_x_, thrown_->Velocity().y});
}

}  // namespace sparkroll
