// A point of the level's route for the autopilot, placed in the map as a "waypoint" object. Data
// only: the autopilot reads the route; nothing here moves the ball.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sparkroll {

class Waypoint : public engine::Component {
 public:
  /// Position along the route; the autopilot visits waypoints in ascending order.
  int order = 0;
  /// Jump when this waypoint is reached.
  bool jump = false;
};

/// The active waypoints of the loaded scene, by `order` (equal orders keep hierarchy order).
std::vector<Waypoint*> LevelRoute();

}  // namespace sparkroll
