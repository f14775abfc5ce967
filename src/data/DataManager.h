// The built-in catalog of worlds and levels and its lookups, on a persistent manager object. The
// catalog is built once, in code, and never changes afterwards; list order is the order of
// progression through the game. It is built by the constructor, so a DataManager made outside a
// scene (tools, tests) answers lookups too; in a scene only the first one is kept (single instance).
// The free functions below ask the live one (`instance`) and have an answer when there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/data/DataLevel.h"
#include "src/data/DataWorld.h"

namespace sparkroll {

class DataManager : public engine::Component {
 public:
  /// The one live data manager; absent until the first one is created.
  static inline engine::Ref<DataManager> instance;
  /// The level a new game starts with and the fallback of the level lookups.
  static inline const std::string firstLevelCode = "Level_01_01";
  /// Declared beside `firstLevelCode`; nothing reads it.
  static constexpr int32_t firstWorldId = 0;

  /// The catalog, in list order. Built by the constructor; left unchanged afterwards.
  std::vector<DataWorld> worlds;

  /// Builds the catalog.
  DataManager() { LoadGameData(); }

  /// Single-instance rule: the first data manager is kept and made persistent, a later one removes
  /// its own object.
  void OnCreate() override;

  /// The first world whose id is `worldId`, else the first world; an empty `worlds` is a programmer
  /// error (the built-in catalog never is) and stops the program.
  const DataWorld& GetWorldById(int32_t worldId) const;

  /// The catalog's record of `levelCode` (exact, case-sensitive match), else a fresh record of
  /// `firstLevelCode` with `name` null and `worldId` 0 — also for a null or empty code.
  DataLevel GetLevelByLevelCode(std::optional<std::string_view> levelCode) const;

  /// The level after `levelCode` in catalog order, across world boundaries. Null or empty gives the
  /// catalog's record of `firstLevelCode`; the last level and unknown codes give the fresh fallback.
  DataLevel GetNextLevelByLevelCode(std::optional<std::string_view> levelCode) const;

 private:
  void LoadGameData();
};

/// What the whole catalog came to, from the save record.
struct CatalogTotals {
  int levels = 0;    // levels in the catalog
  int finished = 0;  // of them, those the save holds as finished
  int stars = 0;     // the stars stored for them
  int sparks = 0;    // the saved spark total
};

/// The catalog's record of `code`, or the lookup's fallback record when there is no catalog.
DataLevel CatalogLevel(std::string_view code);
/// The level after the one won last: the first level when nothing was won yet or there is no catalog.
DataLevel NextLevelAfterLastWin();
/// The catalog's last level: the one after which play goes back to the first. False without a catalog.
bool IsLastCatalogLevel(std::string_view code);
/// The totals over the catalog's levels and the saved spark total; the level counts are zero without a
/// catalog.
CatalogTotals CountCatalogTotals();

}  // namespace sparkroll
