#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

constexpr float kPoseEpsilon = 1e-6f;
// Sleeping scenery wakes when a dynamic body comes within this much of what it could touch in a step,
// and sleeps again only beyond the larger margin, so that it does not toggle at the edge.
constexpr float kWakeMargin = 1.0f;
constexpr float kDozeMargin = 2.0f;

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// A tracked body's user data holds its entry's index plus one; 0 on a body that is not tracked.
constexpr uintptr_t kUntracked = 0;

Vec2 ToVec(const b2Vec2& v) {
  return {v.x, v.y};
}

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

/// The radius about the body's origin that its fixtures cover at any rotation: for each proxy's box,
/// the distance of its centre plus its half diagonal.
float BodyReach(const b2Body& body) {
  float reach = 0;
  const b2Vec2 origin = body.GetPosition();
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      const b2AABB& box = f->GetAABB(i);
      reach = std::max(reach, (box.GetCenter() - origin).Length() + box.GetExtents().Length());
    }
  return reach;
}

}  // namespace

struct PhysicsWorld::Tracked {
  b2Body* body;
  Ref<SceneObject> object;
  Rigidbody2D* rigidbody;  // a dynamic body's component; untracked before it goes
  bool dynamic;
  Vec2 last_position;  // the pose physics last put the object in (while dormant: the object's pose)
  float last_rotation;
  uint32_t seen_version;  // the object's pose version when its pose was last compared with the above
  bool scenery = false;
  bool still = false;    // a static body: nothing to do for it while its object does not move
  bool dormant = false;  // asleep out of reach; the body stays where it was when it fell asleep...
  bool stale = false;    // ...while its object moves on
  float reach = -1;      // BodyReach, once it moves
  bool reported_lost = false;
};

struct PhysicsWorld::PairRecord {
  uint64_t a = 0, b = 0;  // object ids, a < b
  Ref<Collider2D> ca, cb;
  bool sensor = false;
  Vec2 normal;  // from a towards b
  Vec2 point;
  Vec2 relative_velocity;  // b minus a
  uint32_t order = 0;      // place in the step's collection, so that sorting keeps the first of a pair
  bool operator<(const PairRecord& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool SameKey(const PairRecord& o) const { return a == o.a && b == o.b; }
};

namespace {

PhysicsWorld::PairRecord MakePair(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  PhysicsWorld::PairRecord r;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  Vec2 normal = ToVec(wm.normal);
  Vec2 point = contact->GetManifold()->pointCount > 0 ? ToVec(wm.points[0]) : Vec2{};
  const b2Body* ba = contact->GetFixtureA()->GetBody();
  const b2Body* bb = contact->GetFixtureB()->GetBody();
  Vec2 rel = ToVec(bb->GetLinearVelocityFromWorldPoint(wm.points[0]) -
                   ba->GetLinearVelocityFromWorldPoint(wm.points[0]));
  if (ca->Owner().Id() > cb->Owner().Id()) {
    std::swap(ca, cb);
    normal = -normal;
    rel = -rel;
  }
  r.a = ca->Owner().Id();
  r.b = cb->Owner().Id();
  r.ca = ca;
  r.cb = cb;
  r.sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  r.normal = normal;
  r.point = point;
  r.relative_velocity = rel;
  return r;
}

}  // namespace

struct PhysicsWorld::Listener : b2ContactListener {
  explicit Listener(PhysicsWorld& w) : world(w) {}
  void BeginContact(b2Contact* contact) override {
    if (ColliderOf(contact->GetFixtureA())->Owner().Id() == ColliderOf(contact->GetFixtureB())->Owner().Id())
      return;
    world.begun_.push_back(MakePair(contact));
  }
  PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld() {
  // Room for the pairs of a busy step from the start, so that a level's steps do not allocate.
  constexpr size_t kPairRoom = 64;
  previous_.reserve(kPairRoom);
  current_.reserve(kPairRoom);
  begun_.reserve(kPairRoom);
  Reset();
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Reset() {
  // Steppers stay: those left belong to persistent objects, which go on stepping in the new world.
  tracked_.clear();
  moving_.Clear();
  dynamic_at_.clear();
  stale_at_.clear();
  driven_.clear();
  untracked_ = 0;
  previous_.clear();
  current_.clear();
  begun_.clear();
  world_ = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
  listener_ = std::make_unique<Listener>(*this);
  world_->SetContactListener(listener_.get());
}

void PhysicsWorld::SceneUnloading() {
  pieces_.NextScene();
}

bool PhysicsWorld::TracksAnyUnder(const std::vector<std::unique_ptr<SceneObject>>& roots) const {
  if (roots.empty()) return false;
  for (const Tracked& t : tracked_) {
    const SceneObject* root = t.object.Get();
    if (!root) continue;
    while (root->Parent()) root = root->Parent();
    for (const auto& r : roots)
      if (r.get() == root) return true;
  }
  return false;
}

void PhysicsWorld::PrepareToDrop() {
  // Box2D keeps the proxies moved since its last step in a list, and looks for each body it destroys
  // in all of it: a scene torn down before it ever stepped (a reload straight after a load) would take
  // time in the square of its bodies. A step of no time pairs them up and empties the list; what it
  // finds goes with the world, and the contact listener hears none of it.
  world_->SetContactListener(nullptr);
  world_->Step(0, 0, 0);
  world_->SetContactListener(listener_.get());
}

Vec2 PhysicsWorld::Gravity() const {
  return ToVec(world_->GetGravity());
}
int PhysicsWorld::BodyCount() const {
  return world_->GetBodyCount();
}

void PhysicsWorld::Track(b2Body* body, SceneObject& object, Rigidbody2D* dynamic, bool scenery) {
  // Read first: the pose is then known, so that its next change tells the watch.
  const Pose2D pose = object.WorldPose();
  const size_t at = tracked_.size();
  body->GetUserData().pointer = at + 1;
  if (dynamic) dynamic_at_.push_back(at);
  // Room for every entry in the per-step lists, so that steps do not allocate.
  for (auto* list : {&driven_, &stale_at_}) list->reserve(tracked_.capacity() + 1);
  moving_.Reserve(tracked_.capacity() + 1);
  tracked_.push_back({body, Ref<SceneObject>(object), dynamic, dynamic != nullptr, pose.position,
                      pose.rotation, object.PoseVersion(), scenery});
  tracked_.back().still = body->GetType() == b2_staticBody;
  moving_.Add(at, tracked_.back().still, &object);
}

void PhysicsWorld::Activate(size_t at) {
  Tracked& t = tracked_[at];
  t.still = false;
  moving_.Activate(at, t.object.Get());
}

size_t PhysicsWorld::EntryOf(b2Body& body) {
  return body.GetUserData().pointer - 1;
}

int PhysicsWorld::DormantCount() const {
  return static_cast<int>(
      std::count_if(tracked_.begin(), tracked_.end(), [](const Tracked& t) { return t.dormant; }));
}

void PhysicsWorld::FindReachers(float dt) {
  reachers_.clear();
  for (size_t i : dynamic_at_) {
    const Tracked& t = tracked_[i];
    if (!t.dynamic || !t.object || !t.body->IsEnabled()) continue;
    const float reach = BodyReach(*t.body) + 2 * t.body->GetLinearVelocity().Length() * dt;
    reachers_.push_back({ToVec(t.body->GetPosition()), reach});
    // A body moved by hand this step starts it at its object's pose.
    const Vec2 placed = t.object->WorldPose().position;
    if (!(placed == reachers_.back().position)) reachers_.push_back({placed, reach});
  }
}

bool PhysicsWorld::Reachable(const Tracked& t, Vec2 target, float margin) const {
  // Where the body is and where its object is now.
  const Vec2 body_at = ToVec(t.body->GetPosition());
  for (const Reacher& r : reachers_) {
    const float d = t.reach + r.reach + margin;
    if ((r.position - body_at).SqrLength() < d * d || (r.position - target).SqrLength() < d * d) return true;
  }
  return false;
}

void PhysicsWorld::PlaceDormantAlong(Vec2 from, Vec2 to) {
  const Vec2 low{std::min(from.x, to.x), std::min(from.y, to.y)},
      high{std::max(from.x, to.x), std::max(from.y, to.y)};
  // Settled steppers' bodies become stale where the loop below finds them.
  schedule_.SettleAlong(from, to);
  // In the order of the entries, as Box2D meets the bodies moved.
  std::sort(stale_at_.begin(), stale_at_.end());
  stale_at_.erase(std::unique(stale_at_.begin(), stale_at_.end()), stale_at_.end());
  size_t kept = 0;
  for (size_t i : stale_at_) {
    Tracked& t = tracked_[i];
    const float d = t.reach + kWakeMargin;
    auto near_box = [&](Vec2 p) {
      return p.x > low.x - d && p.x < high.x + d && p.y > low.y - d && p.y < high.y + d;
    };
    auto along = [&](Vec2 p) { return near_box(p) && DistanceToSegment(p, from, to) <= d; };
    if (t.stale && (along(ToVec(t.body->GetPosition())) || along(t.last_position))) {
      // Still asleep, but where its object is, for the query to meet.
      t.body->SetTransform({t.last_position.x, t.last_position.y}, t.last_rotation * kDegToRad);
      t.stale = false;
    }
    if (t.stale) stale_at_[kept++] = i;
  }
  stale_at_.resize(kept);
}

void PhysicsWorld::MarkStale(size_t at) {
  if (tracked_[at].stale) return;
  // Entries woken since the last ray query are still listed: drop them rather than grow the list.
  if (stale_at_.size() == stale_at_.capacity())
    std::erase_if(stale_at_, [this](size_t i) { return !tracked_[i].stale; });
  tracked_[at].stale = true;
  stale_at_.push_back(at);
}

void PhysicsWorld::Untrack(b2Body* body) {
  if (body->GetUserData().pointer == kUntracked) return;
  const size_t at = EntryOf(*body);
  body->GetUserData().pointer = kUntracked;
  // Left in place as an entry that every loop passes over, so that the others keep their order (the
  // order bodies are moved in is the order Box2D meets them in); swept out with others later.
  Tracked& t = tracked_[at];
  moving_.Remove(at, t.still, t.object.Get());
  t = {nullptr, {}, nullptr, false, t.last_position, t.last_rotation, 0};
  ++untracked_;
}

void PhysicsWorld::SweepUntracked() {
  // Once a quarter of the entries are empty: each sweep's cost is spread over the entries it drops.
  if (untracked_ == 0 || untracked_ * 4 < tracked_.size()) return;
  std::erase_if(tracked_, [](const Tracked& t) { return t.body == nullptr; });
  dynamic_at_.clear();
  stale_at_.clear();
  moving_.BeginRenumber();
  for (size_t i = 0; i < tracked_.size(); ++i) {
    Tracked& t = tracked_[i];
    t.body->GetUserData().pointer = i + 1;
    if (t.dynamic) dynamic_at_.push_back(i);
    if (t.stale) stale_at_.push_back(i);
    SceneObject* o = t.object.Get();
    moving_.Add(i, t.still, o);
    // Moved and not yet looked at: still owed its look.
    if (t.still && o && o->PoseVersion() != t.seen_version) moving_.Wait(i);
  }
  moving_.EndRenumber();
  untracked_ = 0;
}

void PhysicsWorld::SyncBeforeStep(float dt) {
  driven_.clear();
  // Most bodies are static scenery that never moves: passed over unless their object's pose changed.
  for (size_t i : moving_.Candidates()) {
    Tracked& t = tracked_[i];
    SceneObject* o = t.object.Get();
    if (!o || (t.still && o->PoseVersion() == t.seen_version)) continue;
    // A still body left moved but not looked at is looked at again at the next step.
    if (!t.body->IsEnabled()) {
      if (t.still) moving_.Wait(i);
      continue;
    }
    // A stepper behind: out of reach, asleep, its body left as its steps were.
    if (o->HasPendingPose()) {
      if (t.still) moving_.Wait(i);
      continue;
    }
    // An unchanged version means the pose compared last time: not moved, whatever that comparison
    // found (a move then made it the last pose). Most bodies are scenery that never moves.
    Pose2D pose;
    bool moved = false;
    if (o->PoseVersion() != t.seen_version) {
      pose = o->WorldPose();
      t.seen_version = o->PoseVersion();
      moved = (pose.position - t.last_position).SqrLength() > kPoseEpsilon * kPoseEpsilon ||
              std::fabs(pose.rotation - t.last_rotation) > kPoseEpsilon;
    }
    if (t.dynamic) {
      if (moved) {
        t.body->SetTransform({pose.position.x, pose.position.y}, pose.rotation * kDegToRad);
        t.body->SetAwake(true);  // a sleeping body would hang where it was put
      }
      continue;
    }
    // Scenery moved from code (rotators, movers) is driven as a kinematic body, so that what rests on
    // it is carried along by friction instead of being teleported through.
    if (moved && t.body->GetType() == b2_staticBody) {
      t.body->SetType(b2_kinematicBody);
      Activate(i);
    }
    // A sleeping body is looked at every step, moved or not: it wakes when anything comes near.
    if (t.dormant || (moved && t.scenery)) {
      if (!KeepDriving(t, moved ? pose.position : t.last_position)) {
        if (moved) {
          t.last_position = pose.position;
          t.last_rotation = pose.rotation;
          MarkStale(i);
        }
        continue;
      }
    }
    if (moved) {
      const b2Vec2 now = t.body->GetPosition();
      t.body->SetLinearVelocity({(pose.position.x - now.x) / dt, (pose.position.y - now.y) / dt});
      t.body->SetAngularVelocity((pose.rotation * kDegToRad - t.body->GetAngle()) / dt);
      t.last_position = pose.position;
      t.last_rotation = pose.rotation;
    } else if (t.body->GetType() == b2_kinematicBody && !t.dormant) {
      t.body->SetLinearVelocity({0, 0});
      t.body->SetAngularVelocity(0);
    }
    if (t.body->GetType() == b2_kinematicBody && !t.dormant) driven_.push_back(i);
  }
}

bool PhysicsWorld::KeepDriving(Tracked& t, Vec2 target) {
  if (t.reach < 0) t.reach = BodyReach(*t.body);
  if (t.dormant) {
    // Box2D itself wakes a body that something touches; the margins should leave it no chance to.
    if (!t.body->IsAwake() && !Reachable(t, target, kWakeMargin)) return false;
    // From where its object was last step, so that this step carries it on as if it had never slept.
    t.body->SetTransform({t.last_position.x, t.last_position.y}, t.last_rotation * kDegToRad);
    t.body->SetAwake(true);
    t.dormant = t.stale = false;
    return true;
  }
  if (Reachable(t, target, kDozeMargin)) return true;
  t.body->SetAwake(false);  // also zeroes its velocities: it stays where the last step left it
  t.dormant = true;
  return false;
}

void PhysicsWorld::SyncAfterStep() {
  // The dynamic bodies and the driven ones, merged in the order of the entries: the rest did not move.
  size_t d = 0, k = 0;
  while (d < dynamic_at_.size() || k < driven_.size()) {
    const bool dynamic_next = k == driven_.size() || (d < dynamic_at_.size() && dynamic_at_[d] < driven_[k]);
    Tracked& t = tracked_[dynamic_next ? dynamic_at_[d++] : driven_[k++]];
    SceneObject* o = t.object.Get();
    if (!o || !t.body->IsEnabled()) continue;
    if (!t.dynamic) {
      if (t.body->GetType() == b2_kinematicBody && !t.dormant)
        t.body->SetTransform({t.last_position.x, t.last_position.y}, t.last_rotation * kDegToRad);
      continue;
    }
    Vec2 p = ToVec(t.body->GetPosition());
    float rotation = t.body->GetAngle() * kRadToDeg;
    if (!Finite(p) || !std::isfinite(rotation) || !Finite(ToVec(t.body->GetLinearVelocity()))) {
      // Forces beyond what floats hold (a huge gravity scale or impulse) leave a body nowhere. It goes
      // back to where physics last put it, at rest, instead of spreading NaN to all it touches.
      if (!t.reported_lost)
        Log::Warning("physics: the body of '" + o->Path() +
                     "' left the range of numbers; put back and stopped");
      t.reported_lost = true;
      const bool last_ok = Finite(t.last_position) && std::isfinite(t.last_rotation);
      p = last_ok ? t.last_position : Vec2{};
      rotation = last_ok ? t.last_rotation : 0;
      t.body->SetTransform({p.x, p.y}, rotation * kDegToRad);
      t.body->SetLinearVelocity({0, 0});
      t.body->SetAngularVelocity(0);
    }
    o->SetPosition({p, o->Position().z});
    o->SetRotation(rotation);
    const Pose2D written = o->WorldPose();
    t.last_position = written.position;
    t.last_rotation = written.rotation;
    t.seen_version = o->PoseVersion();
  }
}

void PhysicsWorld::Step(float dt) {
  SweepUntracked();
  for (size_t i : dynamic_at_)
    if (tracked_[i].dynamic && tracked_[i].object) tracked_[i].rigidbody->RememberPreviousPose();
  FindReachers(dt);
  schedule_.Advance(reachers_);
  SyncBeforeStep(dt);
  begun_.clear();
  world_->Step(dt, 8, 3);
  SyncAfterStep();
  CollectPairs();
}

void PhysicsWorld::StartStepping(LazyStepper& stepper, SceneObject& object) {
  schedule_.Start(stepper, object);
}
void PhysicsWorld::StopStepping(LazyStepper& stepper) {
  schedule_.Stop(stepper);
}
void PhysicsWorld::ForgetStepper(LazyStepper& stepper) {
  schedule_.Forget(stepper);
}
int PhysicsWorld::BehindCount() const {
  return schedule_.BehindCount();
}

namespace {

template <class Fn>
void ForEachOwnBody(SceneObject& object, Fn&& fn) {
  for (const auto& c : object.Components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->OwnBody())
      fn(collider->OwnBody());
}

}  // namespace

void PhysicsWorld::BodiesBehind(SceneObject& object) {
  const Pose2D pose = object.WorldPose();
  ForEachOwnBody(object, [&](b2Body* body) {
    if (body->GetUserData().pointer == kUntracked) return;
    const size_t at = EntryOf(*body);
    Tracked& t = tracked_[at];
    t.seen_version = object.PoseVersion();
    // As the steps, had they been made one by one, would have left it: untouched unless it moved.
    if ((pose.position - t.last_position).SqrLength() <= kPoseEpsilon * kPoseEpsilon &&
        std::fabs(pose.rotation - t.last_rotation) <= kPoseEpsilon)
      return;
    if (body->GetType() == b2_staticBody) {
      body->SetType(b2_kinematicBody);
      Activate(at);
      if (t.reach < 0) t.reach = BodyReach(*body);
      body->SetAwake(false);
      t.dormant = true;
    }
    t.last_position = pose.position;
    t.last_rotation = pose.rotation;
    MarkStale(at);
  });
}

bool PhysicsWorld::MayFallBehind(SceneObject& object) {
  // Steps owed by an ancestor would reach its descendants' bodies at every step; a stepper carried by
  // a dynamic body is never out of its reach.
  if (!object.Children().empty() || object.GetComponentInParent<Rigidbody2D>()) return false;
  bool may = true;
  ForEachOwnBody(object, [&](b2Body* body) {
    if (body->GetUserData().pointer == kUntracked || body->GetType() == b2_staticBody) return;
    if (!tracked_[EntryOf(*body)].dormant || body->IsAwake()) may = false;
  });
  return may;
}

float PhysicsWorld::ReachOf(SceneObject& object) {
  float reach = 0;
  ForEachOwnBody(object, [&](b2Body* body) { reach = std::max(reach, BodyReach(*body)); });
  return reach;
}

void PhysicsWorld::CollectPairs() {
  previous_.swap(current_);
  current_.clear();
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    if (!c->GetFixtureA()->GetBody()->IsEnabled() || !c->GetFixtureB()->GetBody()->IsEnabled()) continue;
    if (ColliderOf(c->GetFixtureA())->Owner().Id() == ColliderOf(c->GetFixtureB())->Owner().Id()) continue;
    current_.push_back(MakePair(c));
  }
  // Pairs that touched only during the step (a fast bounce) still count as met.
  for (const PairRecord& r : begun_) current_.push_back(r);
  begun_.clear();
  // As a stable sort would order them, without the buffer std::stable_sort allocates every step.
  for (size_t i = 0; i < current_.size(); ++i) current_[i].order = static_cast<uint32_t>(i);
  std::sort(current_.begin(), current_.end(), [](const PairRecord& x, const PairRecord& y) {
    return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b < y.b : x.order < y.order;
  });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const PairRecord& x, const PairRecord& y) { return x.SameKey(y); }),
                 current_.end());
}

namespace {

template <class Fn>
void ForReceivers(Collider2D& collider, Fn&& fn) {
  // The collider's own object hears about its contacts, and so does the body's object when the
  // collider sits on a child of it.
  SceneObject& owner = collider.Owner();
  auto visit = [&fn](SceneObject& o) {
    for (size_t i = 0; i < o.Components().size(); ++i) {
      Component* c = o.Components()[i].get();
      if (c->IsActiveAndEnabled()) fn(*c);
    }
  };
  visit(owner);
  if (Rigidbody2D* rb = collider.AttachedRigidbody(); rb && &rb->Owner() != &owner) visit(rb->Owner());
}

bool Live(const PhysicsWorld::PairRecord& r) {
  return r.ca && r.cb && r.ca->IsActiveAndEnabled() && r.cb->IsActiveAndEnabled();
}

}  // namespace

void PhysicsWorld::DeliverContacts() {
  auto was_touching = [this](const PairRecord& r) {
    return std::binary_search(previous_.begin(), previous_.end(), r);
  };
  for (const PairRecord& r : current_) {
    if (!r.sensor || was_touching(r)) continue;
    if (Live(r))
      ForReceivers(*r.ca, [&](Component& c) {
        if (r.cb) c.OnTriggerEnter(*r.cb);
      });
    if (Live(r))
      ForReceivers(*r.cb, [&](Component& c) {
        if (r.ca) c.OnTriggerEnter(*r.ca);
      });
  }
  for (const PairRecord& r : current_) {
    if (r.sensor || was_touching(r)) continue;
    if (Live(r)) {
      Collision2D hit{r.cb.Get(), r.cb->AttachedRigidbody(), r.normal, r.point, r.relative_velocity};
      ForReceivers(*r.ca, [&](Component& c) { c.OnCollisionEnter(hit); });
    }
    if (Live(r)) {
      Collision2D hit{r.ca.Get(), r.ca->AttachedRigidbody(), -r.normal, r.point, -r.relative_velocity};
      ForReceivers(*r.cb, [&](Component& c) { c.OnCollisionEnter(hit); });
    }
  }
  for (const PairRecord& r : current_) {
    if (!r.sensor || !was_touching(r)) continue;
    if (Live(r))
      ForReceivers(*r.ca, [&](Component& c) {
        if (r.cb) c.OnTriggerStay(*r.cb);
      });
    if (Live(r))
      ForReceivers(*r.cb, [&](Component& c) {
        if (r.ca) c.OnTriggerStay(*r.ca);
      });
  }
}

namespace {

struct RayCollector : b2RayCastCallback {
  LayerMask mask;
  bool hit_triggers = true;
  bool nearest_only = false;
  std::vector<RaycastHit>* all = nullptr;
  std::optional<RaycastHit> nearest;
  float length = 0;

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    Collider2D* c = ColliderOf(fixture);
    if (!c->IsActiveAndEnabled() || !mask.Contains(c->Owner().Layer())) return -1;
    if (fixture->IsSensor() && !hit_triggers) return -1;
    RaycastHit hit{c, ToVec(point), ToVec(normal), fraction * length};
    if (nearest_only) {
      nearest = hit;
      return fraction;
    }
    all->push_back(hit);
    return 1;
  }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                bool hit_triggers) {
  const float len = direction.Length();
  if (len <= 0 || distance <= 0) return std::nullopt;
  const Vec2 end = origin + direction / len * distance;
  PlaceDormantAlong(origin, end);
  RayCollector rc;
  rc.mask = mask;
  rc.hit_triggers = hit_triggers;
  rc.nearest_only = true;
  rc.length = distance;
  world_->RayCast(&rc, {origin.x, origin.y}, {end.x, end.y});
  return rc.nearest;
}

void PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                              std::vector<RaycastHit>& out) {
  out.clear();
  const float len = direction.Length();
  if (len <= 0 || distance <= 0) return;
  const Vec2 end = origin + direction / len * distance;
  PlaceDormantAlong(origin, end);
  RayCollector rc;
  rc.mask = mask;
  rc.all = &out;
  rc.length = distance;
  world_->RayCast(&rc, {origin.x, origin.y}, {end.x, end.y});
  // Box2D reports in no particular order; callers expect nearest first, ties by object id.
  std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
    return x.distance != y.distance ? x.distance < y.distance
                                    : x.collider->Owner().Id() < y.collider->Owner().Id();
  });
}

}  // namespace engine
