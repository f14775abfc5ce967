/*
 * Builds the route by walking the scene tree depth first from each root, then sorting the
 * waypoints found.
 */
#include "src/elements/Waypoint.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"

namespace sparkroll {
namespace {

void Collect(const engine::SceneObject& o, std::vector<Waypoint*>& out) {
  // An inactive or dying object cuts off its whole subtree, so waypoints below it stay out of the
  // route.
  if (!o.ActiveInHierarchy() || o.IsPendingDestroy()) return;
  for (const auto& c : o.Components())
    if (auto* w = dynamic_cast<Waypoint*>(c.get()); w && w->IsAlive() && w->IsEnabled()) out.push_back(w);
  for (const auto& child : o.Children()) Collect(*child, out);
}

}  // namespace

std::vector<Waypoint*> LevelRoute() {
  std::vector<Waypoint*> route;
  for (const auto& root : engine::Runtime::Current().SceneRoots()) Collect(*root, route);
  std::stable_sort(route.begin(), route.end(),
                   [](const Waypoint* a, const Waypoint* b) { return a->order < b->order; });
  return route;
}

}  // namespace sparkroll
