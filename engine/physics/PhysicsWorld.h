// The Box2D world of the loaded scene. Hooks never run inside b2World::Step: the contact listener
// only records pairs; after the step the world compares this step's touching object pairs with the
// last step's and delivers trigger enter, collision enter, then trigger stay, in a stable order.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"

class b2World;
class b2Body;

namespace engine {

class SceneObject;
class Rigidbody2D;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();

  /// A fresh b2World, so a scene's run never depends on what was loaded before it. Bodies of
  /// persistent objects are not carried over.
  void Reset();
  /// Moves bodies whose objects were moved by hand, steps Box2D, writes dynamic poses back.
  void Step(float dt);
  /// Runs the contact hooks for the last step.
  void DeliverContacts();

  std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool hit_triggers) const;
  void RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::vector<RaycastHit>& out) const;
  Vec2 Gravity() const;
  int BodyCount() const;

  // Used by bodies and colliders of engine/physics.
  b2World& B2() { return *world_; }
  /// Tracks a body whose pose follows `object`. A dynamic body names its Rigidbody2D and writes its
  /// pose back to the object; `dynamic` is nullptr for bodies that follow their object.
  void Track(b2Body* body, SceneObject& object, Rigidbody2D* dynamic);
  void Untrack(b2Body* body);

  struct Listener;
  struct PairRecord;

 private:
  struct Tracked;
  void SyncBeforeStep(float dt);
  void SyncAfterStep();
  void CollectPairs();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<Tracked> tracked_;
  std::vector<PairRecord> previous_;
  std::vector<PairRecord> current_;
  std::vector<PairRecord> begun_;  // filled by the listener during the step
};

}  // namespace engine
