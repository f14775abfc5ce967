// What a level's map and scene hold, read from the loaded scene: the content problems that would spoil
// it (importer warnings, a missing spawn or exit, objects outside the map, sparks off the route, ground
// too steep for the ball to count as on it, wind zones too weak to lift the ball) and the counts the
// level table shows. The level checker prints it for every level, --watch for an edited one.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace sparkroll {

struct MapReport {
  std::vector<std::string> problems;
  int sparks = 0;
  int checkpoints = 0;
  int secrets = 0;  // secret areas (the analytics trigger that reports "secret_found")
  int waypoints = 0;
};

/// Calls `fn` on `o` and on everything below it, depth first.
template <class Fn>
void WalkTree(engine::SceneObject& o, Fn& fn) {
  fn(o);
  for (const auto& c : o.Children()) WalkTree(*c, fn);
}

/// The map file a scene names (its first object's "map"), or "" when it names none.
std::string MapOfScene(const nlohmann::json& scene);

/// Checks the scene now loaded, `scene_name`, whose map file is `map_path`. Call right after the load:
/// the log lines since the last Log::Clear are the load's.
MapReport CheckLoadedMap(const std::string& scene_name, const std::string& map_path);

}  // namespace sparkroll
