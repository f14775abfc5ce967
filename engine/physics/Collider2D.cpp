/*
 * Turns collider components into Box2D fixtures while they are enabled. CreateFixtures picks the
 * body, either an enabled Rigidbody2D's or a static one made for this collider, and describes this
 * object's place on it as a ShapeFrame. The subclass's BuildShapes then gives shapes in that
 * frame, and each becomes a fixture pointing back at the collider. DestroyFixtures undoes this,
 * and has to run before fixtures are created again.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeCleaning.h"

namespace engine {
namespace {

// Also false for NaN.
bool InRange(Vec2 p) {
  return std::fabs(p.x) <= kMaxShapeCoordinate && std::fabs(p.y) <= kMaxShapeCoordinate;
}

}  // namespace

void Collider2D::OnEnable() {
  CreateFixtures();
}
void Collider2D::OnDisable() {
  DestroyFixtures();
}
void Collider2D::OnDestroy() {
  DestroyFixtures();
}

void Collider2D::Refresh() {
  // Nothing to rebuild while inactive: OnEnable builds from the fields as they are then.
  if (!IsActiveAndEnabled()) return;
  DestroyFixtures();
  CreateFixtures();
}

// Expects no fixtures from an earlier call: it appends to fixtures_ and overwrites own_body_
// without releasing anything.
void Collider2D::CreateFixtures() {
  auto& world = World::Current().Require<PhysicsWorld>();
  const Pose2D pose = Owner().WorldPose();
  ShapeFrame frame;
  frame.scale = pose.scale;
  b2Body* body = nullptr;
  rigidbody_ = nullptr;
  // Starts at this object and goes up; a disabled Rigidbody2D is passed over and the search
  // continues above it.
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
    // With the body at the origin turned 90 degrees and this object at (0, 2) with the same turn,
    // the rotation is 0 and the origin (2, 0).
    frame.rotation = pose.rotation - body_pose.rotation;
    frame.origin = Rotate(pose.position - body_pose.position, -body_pose.rotation);
  } else {
    // The body itself carries the pose here, so the frame keeps its zero origin and rotation and
    // adds only the scale.
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {pose.position.x, pose.position.y};
    def.angle = pose.rotation * kDegToRad;
    own_body_ = world.B2().CreateBody(&def);
    world.Track(own_body_, Owner(), nullptr, true);
    body = own_body_;
  }

  // CreateFixture clones the shape it is given, so these can be freed when the function returns.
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
    // Contact and ray callbacks get from a fixture back to its collider through this pointer.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body->CreateFixture(&fd));
  }
  if (rigidbody_) {
    rigidbody_->Attach(*this);
    rigidbody_->ApplyMass();
  }
}

// May run twice in a row, as when OnDestroy follows OnDisable: the first run nulls both pointers
// and empties the list, so the second finds nothing to release.
void Collider2D::DestroyFixtures() {
  auto& world = World::Current().Require<PhysicsWorld>();
  if (own_body_) {
    // Must come before DestroyBody, since Untrack reads the body's user data. Destroying the body
    // frees its fixtures too, so the list only needs clearing.
    world.Untrack(own_body_);
    world.B2().DestroyBody(own_body_);
    own_body_ = nullptr;
    fixtures_.clear();
    return;
  }
  if (rigidbody_) {
    // Without a body there are no fixtures left to destroy, but the collider still has to be
    // detached.
    if (b2Body* body = rigidbody_->Body())
      for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
    rigidbody_->Detach(*this);
    rigidbody_->ApplyMass();
    rigidbody_ = nullptr;
  }
  fixtures_.clear();
}

void CircleCollider2D::BuildShapes(const ShapeFrame& frame,
                                   std::vector<std::unique_ptr<b2Shape>>& out) const {
  // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, -3) gives
  // 1.5.
  const float r = radius * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
  const Vec2 c = frame.Map(offset);
  // Written as a negated range so that a NaN radius is refused as well. Adding no shape makes
  // CreateFixtures log its warning.
  if (!(r > b2_linearSlop && r <= kMaxShapeCoordinate) || !InRange(c)) return;
  auto shape = std::make_unique<b2CircleShape>();
  shape->m_p = {c.x, c.y};
  shape->m_radius = r;
  out.push_back(std::move(shape));
}

void BoxCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const {
  // Half extents, as SetAsBox takes them; a mirroring scale must not make them negative. Size 1 at
  // scale -2 gives 1.
  const float hx = std::fabs(size.x * frame.scale.x) / 2, hy = std::fabs(size.y * frame.scale.y) / 2;
  const Vec2 c = frame.Map(offset);
  if (!(hx > b2_linearSlop && hx <= kMaxShapeCoordinate) ||
      !(hy > b2_linearSlop && hy <= kMaxShapeCoordinate) || !InRange(c))
    return;
  auto shape = std::make_unique<b2PolygonShape>();
  shape->SetAsBox(hx, hy, {c.x, c.y}, frame.rotation * kDegToRad);
  out.push_back(std::move(shape));
}

void PolygonCollider2D::BuildShapes(const ShapeFrame& frame,
                                    std::vector<std::unique_ptr<b2Shape>>& out) const {
  std::vector<Vec2> mapped;
  mapped.reserve(points.size());
  // The offset is added before mapping, so it scales and turns with the object.
  for (Vec2 p : points) mapped.push_back(frame.Map(p + offset));
  // Mirroring scales flip the winding; the cleaner orients every piece counter-clockwise.
  for (const auto& piece : World::Current().Require<PhysicsWorld>().Pieces().Of(mapped)) {
    std::vector<b2Vec2> v;
    v.reserve(piece.size());
    for (Vec2 p : piece) v.push_back({p.x, p.y});
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(v.data(), static_cast<int32>(v.size()));
    out.push_back(std::move(shape));
  }
}

void EdgeCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const {
  std::vector<Vec2> mapped;
  mapped.reserve(points.size());
  for (Vec2 p : points) mapped.push_back(frame.Map(p + offset));
  const std::vector<Vec2> chain = loop ? CleanLoop(mapped) : CleanChain(mapped);
  // Besides being the least Box2D accepts, two points are what the ghost vertices below need to
  // index v[1] and v[v.size() - 2].
  if (chain.size() < (loop ? 3u : 2u)) return;
  // Box2D chains collide on one side only; a second chain running the other way makes the line solid
  // from both sides while each side keeps the smooth joints of a chain.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<b2Vec2> v;
    v.reserve(chain.size());
    for (Vec2 p : chain) v.push_back({p.x, p.y});
    if (pass == 1) std::reverse(v.begin(), v.end());
    auto shape = std::make_unique<b2ChainShape>();
    if (loop) {
      // CreateLoop joins the last point to the first itself, so the first is not repeated.
      shape->CreateLoop(v.data(), static_cast<int32>(v.size()));
    } else {
      // Ghost vertices continue the end segments straight, so a ball rolls off the ends smoothly.
      const b2Vec2 prev = v[0] + (v[0] - v[1]);
      // For a chain from (0, 0) to (1, 0), prev is (-1, 0) and next is (2, 0).
      const b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
      shape->CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
    }
    out.push_back(std::move(shape));
  }
}

}  // namespace engine
