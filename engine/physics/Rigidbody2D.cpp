/*
 * Owns the Box2D body behind a component and converts between the engine's degrees and Box2D's
 * radians. The body is made on creation or, if still absent, on enabling, and is then tracked by
 * the PhysicsWorld until OnDestroy. ApplyMass replaces the mass that the shapes' densities give,
 * and RememberPreviousPose stores the angle InterpolatedRotation blends from. Without a body,
 * setters and forces do nothing and getters return a fallback.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Far beyond any game's use, and inside what Box2D's solver keeps finite: with a mass of 1e38 or a
// gravity scale of 1e38 its impulses overflow to infinity and then NaN.
constexpr float kMinMass = 1e-6f, kMaxMass = 1e9f;
constexpr float kMaxGravityScale = 1e4f;

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::kDynamic:
      return b2_dynamicBody;
    case BodyType::kKinematic:
      return b2_kinematicBody;
    case BodyType::kStatic:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}
}  // namespace

void Rigidbody2D::OnCreate() {
  EnsureBody();
}

// Does nothing once a body exists, so OnCreate and OnEnable can both call it.
void Rigidbody2D::EnsureBody() {
  if (body_) return;
  Pose2D pose = Owner().WorldPose();
  // Box2D asserts on a pose or damping it cannot use; such a body starts at the origin, undamped.
  if (!Finite(pose.position) || !std::isfinite(pose.rotation)) {
    Log::Warning("the body of '" + Owner().Path() + "' is not at a finite pose: placed at the origin");
    pose.position = {};
    pose.rotation = 0;
  }
  b2BodyDef def;
  def.type = ToB2(body_type);
  def.position = {pose.position.x, pose.position.y};
  def.angle = pose.rotation * kDegToRad;
  def.linearDamping = std::isfinite(linear_damping) ? std::max(linear_damping, 0.0f) : 0.0f;
  def.angularDamping = std::isfinite(angular_damping) ? std::max(angular_damping, 0.0f) : 0.0f;
  def.gravityScale =
      std::isfinite(gravity_scale) ? std::clamp(gravity_scale, -kMaxGravityScale, kMaxGravityScale) : 1.0f;
  def.bullet = bullet;
  def.fixedRotation = fixed_rotation;
  // An object that is inactive now gets a body that stays out of the simulation until OnEnable
  // switches it on.
  def.enabled = Owner().ActiveInHierarchy() && IsEnabled();
  auto& world = World::Current().Require<PhysicsWorld>();
  body_ = world.B2().CreateBody(&def);
  world.Track(body_, Owner(), body_type == BodyType::kDynamic ? this : nullptr);
  // Starting from the current pose keeps the first interpolation from turning in from zero.
  previous_position_ = pose.position;
  previous_rotation_ = pose.rotation;
}

void Rigidbody2D::OnEnable() {
  EnsureBody();
  body_->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
  if (!body_) return;
  // DestroyBody frees the body's fixtures as well, so the colliders are told before it runs.
  for (Collider2D* c : colliders_) c->ForgetFixtures();
  colliders_.clear();
  auto& world = World::Current().Require<PhysicsWorld>();
  world.Untrack(body_);
  world.B2().DestroyBody(body_);
  body_ = nullptr;
}

void Rigidbody2D::Attach(Collider2D& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
    colliders_.push_back(&collider);
}

void Rigidbody2D::Detach(Collider2D& collider) {
  std::erase(colliders_, &collider);
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_type != BodyType::kDynamic) return;
  // Goes back to the figures from the fixtures' densities, so a repeated call scales the present
  // shapes and not the result of an earlier call.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass <= 0 || mass <= 0) return;
  // The authored mass wins over density; inertia keeps the shape's distribution. A mass so far from
  // the shape's own that the inertia under- or overflows (Box2D asserts on it) keeps the density's.
  const float authored = std::clamp(mass, kMinMass, kMaxMass);
  const float k = authored / md.mass;
  // Box2D gives inertia about the body's origin, so the centre's share is taken off before scaling
  // and put back with the new mass. With mass 2, I 5, centre (1, 0) and an authored mass of 6, k
  // is 3, about_centre is (5 - 2) * 3 = 9 and md.I becomes 9 + 6 = 15.
  const float about_centre = (md.I - md.mass * b2Dot(md.center, md.center)) * k;
  if (!body_->IsFixedRotation() && !(about_centre > 0 && std::isfinite(about_centre))) return;
  md.I = about_centre + authored * b2Dot(md.center, md.center);
  md.mass = authored;
  // Fixed-rotation bodies skip the check above, and adding the centre's share can itself overflow,
  // so the sum is tested too.
  if (!std::isfinite(md.I)) return;
  body_->SetMassData(&md);
}

void Rigidbody2D::RememberPreviousPose() {
  if (!body_) return;
  previous_position_ = {body_->GetPosition().x, body_->GetPosition().y};
  previous_rotation_ = body_->GetAngle() * kRadToDeg;
  previous_velocity_ = {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
}

Vec2 Rigidbody2D::Velocity() const {
  if (!body_) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0;
}

void Rigidbody2D::SetAngularVelocity(float degrees_per_second) {
  if (body_) body_->SetAngularVelocity(degrees_per_second * kDegToRad);
}

// An impulse changes the velocity at once, while a force acts over the next step. Passing true
// wakes a sleeping body, which would otherwise ignore either.
void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  if (!body_) return;
  if (mode == ForceMode::kImpulse)
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  if (!body_) return;
  if (mode == ForceMode::kImpulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::Position() const {
  if (!body_) return Owner().Position().xy();
  return {body_->GetPosition().x, body_->GetPosition().y};
}

// Box2D does not wrap angles at a full turn, so from 350 to 370 degrees an alpha of 0.5 gives 360,
// not a swing back through 180.
float Rigidbody2D::InterpolatedRotation(float alpha) const {
  const float now = body_ ? body_->GetAngle() * kRadToDeg : previous_rotation_;
  return previous_rotation_ + (now - previous_rotation_) * alpha;
}

}  // namespace engine
