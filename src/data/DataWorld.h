// One world of the catalog: its id (not its list position), display name, picture and levels in play
// order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "src/data/DataLevel.h"

namespace sparkroll {

struct DataWorld {
  /// Whether the worlds menu lists the world; the catalog sets it on every world.
  bool active = false;
  /// World id; governs the picture, the levels menu request and `worldId` of its levels.
  int32_t id = 0;
  /// Display name.
  std::string name;
  /// The world's picture for the worlds menu; null when the resources hold no sprite at ImagePath(),
  /// and when the catalog is built with no runtime running (tools and unit tests have no resources).
  engine::SpriteRef image;
  /// The world's levels in play order.
  std::vector<DataLevel> levels;

  /// An inactive world with no levels; loads `image` from the current runtime's resources.
  DataWorld(std::string _name, int32_t _id);

  /// Numbers the level after those already held ("1", "2", ...), ties it to this world and appends it.
  void AddLevel(DataLevel level) {
    level.name = std::to_string(levels.size() + 1);
    level.worldId = id;
    levels.push_back(std::move(level));
  }

  /// Resource path of the world's picture; it carries the id, not the list position.
  std::string ImagePath() const { return "Sprites/ui/world_" + std::to_string(id); }
};

}  // namespace sparkroll
