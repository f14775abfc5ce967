// A physics body on a scene object. Its pose follows Box2D after each step; moving the object's
// transform by hand teleports a dynamic body and drives a kinematic one to the new pose.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;

enum class BodyType { kDynamic, kKinematic, kStatic };
enum class ForceMode { kForce, kImpulse };

class Rigidbody2D : public Component {
 public:
  BodyType body_type = BodyType::kDynamic;
  float mass = 1;
  float linear_damping = 0;
  float angular_damping = 0.05f;
  float gravity_scale = 1;
  bool bullet = false;
  bool fixed_rotation = false;

  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degrees_per_second);
  /// A force for this step (kForce) or an instant change of momentum (kImpulse); wakes the body.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::kForce);
  /// Counter-clockwise torque (kForce) or angular impulse (kImpulse); wakes the body.
  void AddTorque(float torque, ForceMode mode = ForceMode::kForce);
  Vec2 Position() const;
  /// The pose between the last two steps, for drawing (alpha 0 = previous step, 1 = last step).
  Vec2 InterpolatedPosition(float alpha) const { return Lerp2(previous_position_, Position(), alpha); }
  float InterpolatedRotation(float alpha) const;
  /// The velocity at the start of the last step: what a contact begun in that step met.
  Vec2 PreviousVelocity() const { return previous_velocity_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Used by colliders and the physics world.
  b2Body* Body() const { return body_; }
  void EnsureBody();
  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);
  void ApplyMass();
  void RememberPreviousPose();

 private:
  static Vec2 Lerp2(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  Vec2 previous_position_;
  float previous_rotation_ = 0;
  Vec2 previous_velocity_;
};

}  // namespace engine
