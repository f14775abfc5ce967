/*
 * Finds a level's scene and map files on disk, tries an edited pair without loading it into the
 * world, and prints what the map checker found after a load. LevelFiles and ImportableMap both
 * take the map's path from the scene file through MapOfScene. ImportableMap returns that path, in
 * the form PrintMapReport takes.
 */
#include "src/game/LevelWatch.h"

#include <cstdio>

#include "engine/content/Resources.h"
#include "engine/content/TiledMap.h"
#include "engine/runtime/Runtime.h"
#include "src/game/MapCheck.h"

namespace sparkroll {

// The scene file is listed even when it cannot be read; the map follows only when the scene reads
// and names one, so the list has one or two entries.
std::vector<std::string> LevelFiles(const std::string& assets_dir, const std::string& level) {
  std::vector<std::string> files{assets_dir + "/scenes/" + level + ".json"};
  if (auto scene = engine::Runtime::Current().GetResources().SceneFile(level))
    if (const std::string map = MapOfScene(*scene); !map.empty()) files.push_back(assets_dir + "/" + map);
  return files;
}

engine::Result<std::string> ImportableMap(const std::string& level) {
  engine::Resources& resources = engine::Runtime::Current().GetResources();
  auto scene = resources.SceneFile(level);
  if (!scene) return engine::Error{scene.error()};
  const std::string map = MapOfScene(*scene);
  if (map.empty()) return engine::Error{"scene " + level + " names no map"};
  const std::optional<std::string> text = resources.ReadText(map);
  if (!text) return engine::Error{"map '" + map + "' cannot be read"};
  // The parsed map is dropped: only whether it parses matters here.
  if (auto read = engine::ReadTiledMap(*text, map); !read) return engine::Error{read.error()};
  return map;
}

void PrintMapReport(const std::string& level, const std::string& map_path) {
  const MapReport report = CheckLoadedMap(level, map_path);
  std::printf(
      "watch: %s reloaded from %s: %d sparks, %d checkpoints, %d secrets, %d waypoints, %zu problem(s)\n",
      level.c_str(), map_path.c_str(), report.sparks, report.checkpoints, report.secrets, report.waypoints,
      report.problems.size());
  for (const std::string& problem : report.problems)
    std::printf("watch: %s: %s\n", level.c_str(), problem.c_str());
  // Output to a pipe or file is buffered, so without the flush the report could appear long after
  // the reload.
  std::fflush(stdout);
}

}  // namespace sparkroll
