#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void Collider2D::OnEnable() { CreateFixtures(); }
void Collider2D::OnDisable() { DestroyFixtures(); }
void Collider2D::OnDestroy() { DestroyFixtures(); }

void Collider2D::Refresh() {
  if (!IsActiveAndEnabled()) return;
  DestroyFixtures();
  CreateFixtures();
}

void Collider2D::CreateFixtures() {
  auto& world = Runtime::Current().Physics();
  const Pose2D pose = Owner().WorldPose();
  ShapeFrame frame;
  frame.scale = pose.scale;
  b2Body* body = nullptr;
  rigidbody_ = nullptr;
  for (SceneObject* o = &Owner(); o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->IsEnabled()) {
      rigidbody_ = rb;
      break;
    }
  if (rigidbody_) {
    rigidbody_->EnsureBody();
    body = rigidbody_->Body();
    // Points of this object, seen from the body's origin and angle.
    const Pose2D body_pose = rigidbody_->Owner().WorldPose();
    frame.rotation = pose.rotation - body_pose.rotation;
    frame.origin = Rotate(pose.position - body_pose.position, -body_pose.rotation);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {pose.position.x, pose.position.y};
    def.angle = pose.rotation * kDegToRad;
    own_body_ = world.B2().CreateBody(&def);
    world.Track(own_body_, Owner(), false);
    body = own_body_;
  }

  std::vector<std::unique_ptr<b2Shape>> shapes;
  BuildShapes(frame, shapes);
  if (shapes.empty()) Log::Warning("collider on '" + Owner().Path() + "' has no usable shape");
  for (const auto& shape : shapes) {
    b2FixtureDef fd;
    fd.shape = shape.get();
    fd.isSensor = is_trigger;
    fd.friction = friction;
    fd.restitution = bounciness;
    fd.density = density;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body->CreateFixture(&fd));
  }
  if (rigidbody_) {
    rigidbody_->Attach(*this);
    rigidbody_->ApplyMass();
  }
}

void Collider2D::DestroyFixtures() {
  auto& world = Runtime::Current().Physics();
  if (own_body_) {
    world.Untrack(own_body_);
    world.B2().DestroyBody(own_body_);
    own_body_ = nullptr;
    fixtures_.clear();
    return;
  }
  if (rigidbody_) {
    if (b2Body* body = rigidbody_->Body())
      for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
    rigidbody_->Detach(*this);
    rigidbody_->ApplyMass();
    rigidbody_ = nullptr;
  }
  fixtures_.clear();
}

void CircleCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const {
  const float r = radius * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
  if (r <= b2_linearSlop) return;
  auto shape = std::make_unique<b2CircleShape>();
  const Vec2 c = frame.Map(offset);
  shape->m_p = {c.x, c.y};
  shape->m_radius = r;
  out.push_back(std::move(shape));
}

void BoxCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const {
  const float hx = std::fabs(size.x * frame.scale.x) / 2, hy = std::fabs(size.y * frame.scale.y) / 2;
  if (hx <= b2_linearSlop || hy <= b2_linearSlop) return;
  auto shape = std::make_unique<b2PolygonShape>();
  const Vec2 c = frame.Map(offset);
  shape->SetAsBox(hx, hy, {c.x, c.y}, frame.rotation * kDegToRad);
  out.push_back(std::move(shape));
}

}  // namespace engine
