// The tiled level: a level's map repeated side by side, so that the level grows while the screen shows
// the same. Copy 0 is the map as it is; every further copy is shifted right by the map's width, with
// everything but the ball's spawn and the autopilot's route (one ball, one way through: the play stays
// that of copy 0). The result replaces the map for the runtime's resources, as a virtual file, so the
// level's own scene (and its place in the catalog) loads the larger map.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/Resources.h"

namespace bench {

/// The map file a level scene names ("levels/Level_5.tmj"); empty when the scene has no map.
inline std::string MapOfScene(engine::Resources& resources, const std::string& scene) {
  auto file = resources.SceneFile(scene);
  if (!file) return {};
  for (const auto& entry : (*file)["objects"])
    if (entry.contains("map")) return entry["map"].get<std::string>();
  return {};
}

/// Replaces the map of `scene` with `copies` copies of it side by side; exits when the scene has no map.
inline void TileLevel(engine::Resources& resources, const std::string& scene, int copies) {
  const std::string map_path = MapOfScene(resources, scene);
  auto text = map_path.empty() ? std::nullopt : resources.ReadText(map_path);
  if (!text) {
    std::fprintf(stderr, "cannot tile the scene '%s': it names no readable map\n", scene.c_str());
    std::exit(2);
  }
  nlohmann::json map = nlohmann::json::parse(*text);
  const double width = map["width"].get<double>() * map["tilewidth"].get<double>();
  const int ids = map["nextobjectid"].get<int>();
  for (auto& layer : map["layers"]) {
    if (layer["type"] != "objectgroup") continue;
    const nlohmann::json original = layer["objects"];
    for (int copy = 1; copy < copies; ++copy)
      for (nlohmann::json object : original) {
        const std::string type = object.value("type", object.value("class", ""));
        if (type == "spawn" || type == "waypoint") continue;
        object["id"] = object["id"].get<int>() + copy * ids;
        object["x"] = object["x"].get<double>() + copy * width;
        layer["objects"].push_back(std::move(object));
      }
  }
  map["width"] = map["width"].get<int>() * copies;
  map["nextobjectid"] = ids * copies;
  resources.AddVirtualFile(map_path, map.dump());
}

}  // namespace bench
