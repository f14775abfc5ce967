// The Box2D world of the loaded scene. Hooks never run inside b2World::Step: the contact listener
// only records pairs; after the step the world compares this step's touching object pairs with the
// last step's and delivers trigger enter, collision enter, then trigger stay, in a stable order.
//
// Scenery moved from code is driven as a kinematic body, but only while a dynamic body could reach
// it within the step. Farther away it sleeps where it is, out of Box2D's islands, and only its
// object moves; it is put at its object's pose again when a dynamic body comes near or a ray query
// passes by, so that neither ever meets it anywhere else. Scenery that steps itself (LazyStepper)
// goes further out of reach: its steps wait as well, and are made when its pose is next needed.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/physics/MovingBodies.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PieceCache.h"
#include "engine/physics/StepperSchedule.h"

class b2World;
class b2Body;

namespace engine {

class SceneObject;
class Rigidbody2D;

class PhysicsWorld : public RuntimeSystem, private StepperSchedule::Bodies {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// A fresh b2World, so a scene's run never depends on what was loaded before it. Bodies of
  /// persistent objects are not carried over.
  void Reset();
  /// Moves bodies whose objects were moved by hand, steps Box2D, writes dynamic poses back.
  void Step(float dt);
  /// Runs the contact hooks for the last step.
  void DeliverContacts();

  std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                    bool hit_triggers);
  void RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::vector<RaycastHit>& out);
  Vec2 Gravity() const;
  /// Whether a tracked body's object lies under one of `roots`.
  bool TracksAnyUnder(const std::vector<std::unique_ptr<SceneObject>>& roots) const;
  /// Readies a world that is dropped (Reset) once its bodies are destroyed, for a teardown in time
  /// linear in them. Not for a world that goes on.
  void PrepareToDrop();
  int BodyCount() const;

  // Used by bodies and colliders of engine/physics.
  b2World& B2() { return *world_; }
  /// The convex pieces of polygon outlines, kept across scene loads.
  PieceCache& Pieces() { return pieces_; }
  /// Lets the pieces of the scene before last go.
  void SceneUnloading() override;
  /// Tracks a body whose pose follows `object`. A dynamic body names its Rigidbody2D and writes its
  /// pose back to the object; `dynamic` is nullptr for bodies that follow their object. `scenery`: a
  /// collider's own body, which may sleep while nothing can reach it.
  void Track(b2Body* body, SceneObject& object, Rigidbody2D* dynamic, bool scenery = false);
  /// Kinematic scenery sleeping out of reach of every dynamic body.
  int DormantCount() const;
  /// From the next step on, runs `stepper`'s steps on `object` at each step (in place of a physics
  /// tick), or owes them while no dynamic body can reach the object. Resumes a stopped stepper.
  void StartStepping(LazyStepper& stepper, SceneObject& object);
  /// No more steps; those owed so far are still made when the object's pose is next read.
  void StopStepping(LazyStepper& stepper);
  /// Drops the stepper and whatever it owes, for an object that goes.
  void ForgetStepper(LazyStepper& stepper);
  /// Steppers whose steps are owed.
  int BehindCount() const;
  /// Physics steps taken since the world was made.
  int64_t StepCount() const { return schedule_.StepCount(); }
  /// In constant time (the entry is emptied in place, and swept out with others at a later step).
  void Untrack(b2Body* body);

  struct Listener;
  struct PairRecord;

 private:
  struct Tracked;
  /// A still entry's body starts to move: it is looked at every step from now on.
  void Activate(size_t at);
  static size_t EntryOf(b2Body& body);
  void SyncBeforeStep(float dt);
  void SyncAfterStep();
  void CollectPairs();
  void FindReachers(float dt);
  bool Reachable(const Tracked& t, Vec2 target, float margin) const;
  /// Whether scenery moved to `target` is driven this step: wakes it when a dynamic body comes near,
  /// lets it sleep when none is.
  bool KeepDriving(Tracked& t, Vec2 target);
  /// Puts the sleeping scenery near a ray query where its object is; it sleeps on.
  void PlaceDormantAlong(Vec2 from, Vec2 to);
  /// Drops the entries Untrack emptied, keeping the order of the rest, once there are enough of them.
  void SweepUntracked();
  void MarkStale(size_t at);
  /// Kinematic, asleep where they were, their object's pose now the last one seen.
  void BodiesBehind(SceneObject& object) override;
  bool MayFallBehind(SceneObject& object) override;
  float ReachOf(SceneObject& object) override;

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<Tracked> tracked_;
  size_t untracked_ = 0;  // emptied entries not yet swept out
  MovingBodies moving_;   // the entries SyncBeforeStep looks at
  // Entries by index, in order: the dynamic ones (and emptied ones that were), those whose body is
  // asleep away from its object (and some no longer), those driven as kinematic bodies this step.
  std::vector<size_t> dynamic_at_, stale_at_, driven_;
  std::vector<Reacher> reachers_;  // the dynamic bodies of this step, refreshed before it
  std::vector<PairRecord> previous_;
  std::vector<PairRecord> current_;
  std::vector<PairRecord> begun_;  // filled by the listener during the step
  StepperSchedule schedule_{*this};
  PieceCache pieces_;
};

}  // namespace engine
