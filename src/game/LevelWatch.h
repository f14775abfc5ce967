// What --watch needs of a level: the files it is made of, a check that an edited version still imports
// (before the running level is given up for it), and the level checker's map report once it is loaded.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace sparkroll {

/// The scene file of `level` and the map file it names, as paths under `assets_dir`.
std::vector<std::string> LevelFiles(const std::string& assets_dir, const std::string& level);
/// Reads the scene and its map as a load would: the map's path inside the assets, or why they do not import.
engine::Result<std::string> ImportableMap(const std::string& level);
/// Prints the map report of `level`, just loaded from `map_path`, one line for each problem.
void PrintMapReport(const std::string& level, const std::string& map_path);

}  // namespace sparkroll
