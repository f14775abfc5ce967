// The world and level menus of the menu scene, rebuilt from the catalog and the finished levels each
// time a panel opens. The panels and the level button template are fields of GameManager, whose
// operations of the same names call in here; the entries' press actions call back into the manager
// (showLevelsMenu, LoadLevel), which keeps the level flow.
#pragma once

#include <cstdint>

namespace sparkroll {

class GameManager;

/// The menus as one manager sees them; made for each call, holding nothing between openings.
class LevelMenus {
 public:
  explicit LevelMenus(GameManager& manager) : manager_(manager) {}

  /// Hides the main and world panels, shows the level panel and fills it for world `worldId`.
  void ShowLevels(int32_t worldId);
  /// Rebuilds the world list from the catalog and the finished levels; after the panel is shown.
  void FillWorlds();
  /// Rebuilds the level list of world `worldId` (the first world when the id is unknown), led by a
  /// back item that reloads the menu; after the panel is shown.
  void FillLevels(int32_t worldId);

 private:
  GameManager& manager_;
};

}  // namespace sparkroll
