// Which LazySteppers the physics world steps and which are behind, owing their steps. Those behind are
// filed in a grid by the area within which a dynamic body would wake them, so that finding the ones a
// body or a ray comes near costs what is near, not the level. Knows no Box2D: what it needs of the
// bodies of a stepper's object it asks through Bodies.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LazyStepper.h"

namespace engine {

class SceneObject;

/// A dynamic body of this step, as far as it can reach within it.
struct Reacher {
  Vec2 position;
  float reach;  // its own reach plus twice what it travels in a step
};

class StepperSchedule {
 public:
  /// What the schedule asks of the bodies of a stepper's object.
  class Bodies {
   public:
    /// Leaves the object's bodies as they would be had it been stepped all along out of reach.
    virtual void BodiesBehind(SceneObject& object) = 0;
    /// Whether the object's steps may wait: its bodies sleep out of reach and nothing rides on it.
    virtual bool MayFallBehind(SceneObject& object) = 0;
    /// The radius about the object's origin that its bodies cover at any rotation.
    virtual float ReachOf(SceneObject& object) = 0;

   protected:
    ~Bodies() = default;
  };

  explicit StepperSchedule(Bodies& bodies);
  ~StepperSchedule();

  /// Physics steps taken so far.
  int64_t StepCount() const { return steps_; }
  /// Counts a new step and steps the steppers a dynamic body can reach; the others fall or stay behind.
  void Advance(const std::vector<Reacher>& reachers);
  /// See PhysicsWorld::StartStepping, StopStepping and ForgetStepper.
  void Start(LazyStepper& stepper, SceneObject& object);
  void Stop(LazyStepper& stepper);
  void Forget(LazyStepper& stepper);
  /// Steppers whose steps are owed.
  int BehindCount() const;
  /// Settles the steppers behind whose area a ray from `from` to `to` passes through.
  void SettleAlong(Vec2 from, Vec2 to);

 private:
  struct Stepper;
  bool Near(const Stepper& s, const std::vector<Reacher>& reachers) const;
  void FallBehind(Stepper& s);
  /// Makes a stepper's owed steps up to step `upto`.
  void CatchUp(Stepper& s, int64_t upto);
  /// A read of a behind stepper's pose: its owed steps made, its bodies told.
  void Settle(Stepper& s);
  void InGrid(Stepper& s, bool in);
  template <class Fn>
  void ForEachFiledNear(Vec2 low, Vec2 high, Fn&& fn);

  Bodies& bodies_;
  int64_t steps_ = 0;
  std::vector<std::unique_ptr<Stepper>> steppers_;
  std::unordered_map<const LazyStepper*, Stepper*> stepper_of_;
  std::vector<Stepper*> stepping_;  // stepped every step, in the order they started
  std::vector<Stepper*> settled_;   // behind, caught up since the last step by a read of their pose
  // The steppers that are behind, by grid cell of the area within which a dynamic body would wake them.
  std::unordered_map<uint64_t, std::vector<Stepper*>> behind_grid_;
  std::vector<Stepper*> waking_;
  size_t forgotten_ = 0;  // entries of steppers_ dropped, not yet freed
  uint64_t query_ = 0;    // counts grid queries, so that one meets each stepper once
};

}  // namespace engine
