// The autopilot: plays a level along its waypoints through the same input a player uses. It sets the
// axis "Horizontal" and the button "Jump" through the input driver (never the ball's body); after a
// death it presses the finish menu's continue and the dialog's pay button through the UI, as a finger
// would, and after a win "NEXT". On with --autopilot (or `always_on` in tests); the level scaffold carries
// it.
#pragma once

#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class Rigidbody2D;
}  // namespace engine

namespace sparkroll {

class Waypoint;

class Autopilot : public engine::Component {
 public:
  bool always_on = false;
  float arrive_distance = 0.3f;  // |dx| at which a waypoint counts as reached
  float cruise_speed = 8.5f;     // under the ball's steering cap, so steering stays in control
  float stuck_seconds = 12;      // no waypoint reached for this long: reported once on the log

  /// Leaves the route for the nearest kill zone and rolls into it (death-and-continue runs).
  void DieAtNextKillZone() { seek_death_ = true; }
  /// Once in this process, as soon as a checkpoint is reached: die at the nearest kill zone, then
  /// continue from the checkpoint. The plan outlives the level reload that the continue makes.
  void DieOnceAfterCheckpoint() { death_plan_ = DeathPlan::kPending; }
  /// The index of the waypoint steered to; the route's size once the route is done.
  int Next() const { return static_cast<int>(next_); }
  bool Active() const { return active_; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Steer(engine::SceneObject& ball, engine::Rigidbody2D& body);
  void AnswerFinishMenu();
  size_t NearestWaypoint(float x, float y) const;

  enum class DeathPlan { kNone, kPending, kDone };
  static inline DeathPlan death_plan_ = DeathPlan::kNone;

  bool active_ = false;
  bool seek_death_ = false;
  float axis_ = 0;
  bool jump_ = false;
  size_t next_ = 0;
  float last_x_ = NAN;  // the ball's x when the route was last steered along
  float since_progress_ = 0;
  bool reported_stuck_ = false;
  float menu_wait_ = 0;
  std::vector<engine::Ref<Waypoint>> route_;
  engine::Ref<engine::SceneObject> ball_;
  engine::Ref<engine::Rigidbody2D> body_;  // the ball's, found once
};

}  // namespace sparkroll
