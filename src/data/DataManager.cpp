/*
 * Turns a fixed level table into world records and answers lookups by scanning them in list order.
 * Constructing a manager runs LoadGameData, so the member lookups work before OnCreate has claimed
 * `instance`. The free functions go through `instance` and read SaveSystem::dataSave anew at each
 * call, so their answers follow the save.
 */
#include "src/data/DataManager.h"

#include <array>
#include <initializer_list>

#include "engine/core/Check.h"
#include "src/common/SingleInstance.h"
#include "src/data/SaveSystem.h"

namespace sparkroll {
namespace {

// The list does not own its elements: their arrays last as long as `kCatalog` because it is
// brace-initialized at namespace scope.
struct CatalogWorld {
  const char* name;
  int32_t id;
  std::initializer_list<const char*> level_codes;
};

// The second world in the list has id 3 and the third id 2: list position is progression order,
// the id names the picture and the world's levels.
const std::array<CatalogWorld, 3> kCatalog = {{
    {"First try",
     1,
     {"Level_01_01", "Level_01_02", "Level_01_03", "Level_01_04", "Level_01_05", "Level_01_06",
      "Level_01_07_pre1", "Level_01_07", "Level_01_08"}},
    {"Something New", 3, {"Level_02_01_pre1", "Level_02_01", "Level_02_02"}},
    {"Spinning Hall", 2, {"Level_1", "Level_2", "Level_3", "Level_4", "Level_5"}},
}};

}  // namespace

void DataManager::OnCreate() {
  ClaimSingleInstance(instance, *this);
}

void DataManager::LoadGameData() {
  // Without this, a second run would append every world again.
  worlds.clear();
  for (const CatalogWorld& entry : kCatalog) {
    DataWorld world(entry.name, entry.id);
    world.active = true;
    // AddLevel numbers by position, not by code: "Level_01_07_pre1" becomes "7" and "Level_01_07"
    // becomes "8".
    for (const char* code : entry.level_codes) world.AddLevel(DataLevel::Create(code));
    worlds.push_back(std::move(world));
  }
}

// The reference points into `worlds`, so it is valid only while that vector stays unchanged. Id 2
// gives "Spinning Hall", the third entry.
const DataWorld& DataManager::GetWorldById(int32_t worldId) const {
  for (const DataWorld& world : worlds)
    if (world.id == worldId) return world;
  ENGINE_CHECK(!worlds.empty(), "the world catalog is code and never empty");
  return worlds.front();
}

DataLevel DataManager::GetLevelByLevelCode(std::optional<std::string_view> levelCode) const {
  if (levelCode) {
    for (const DataWorld& world : worlds)
      for (const DataLevel& level : world.levels)
        if (level.code == *levelCode) return level;
  }
  return DataLevel::Create(firstLevelCode);
}

DataLevel DataManager::GetNextLevelByLevelCode(std::optional<std::string_view> levelCode) const {
  if (!levelCode || levelCode->empty()) return GetLevelByLevelCode(firstLevelCode);
  // Declared outside both loops so that a match on a world's last level carries over:
  // "Level_01_08" sets it, and the next level visited, "Level_02_01_pre1", is returned. After
  // "Level_5" nothing is left to visit, so the fallback applies.
  bool previous_matched = false;
  for (const DataWorld& world : worlds) {
    for (const DataLevel& level : world.levels) {
      if (previous_matched) return level;
      previous_matched = level.code == *levelCode;
    }
  }
  return DataLevel::Create(firstLevelCode);
}

DataLevel CatalogLevel(std::string_view code) {
  return DataManager::instance ? DataManager::instance->GetLevelByLevelCode(code)
                               : DataLevel::Create(DataManager::firstLevelCode);
}

DataLevel NextLevelAfterLastWin() {
  const std::optional<std::string>& last = SaveSystem::dataSave.lastWinLevelCode;
  const std::optional<std::string_view> code = last ? std::optional<std::string_view>(*last) : std::nullopt;
  return DataManager::instance ? DataManager::instance->GetNextLevelByLevelCode(code)
                               : DataLevel::Create(DataManager::firstLevelCode);
}

bool IsLastCatalogLevel(std::string_view code) {
  if (!DataManager::instance) return false;
  for (auto world = DataManager::instance->worlds.rbegin(); world != DataManager::instance->worlds.rend();
       ++world)
    if (!world->levels.empty()) return world->levels.back().code == code;
  return false;
}

CatalogTotals CountCatalogTotals() {
  CatalogTotals totals;
  totals.sparks = SaveSystem::dataSave.sparks;
  if (!DataManager::instance) return totals;
  const auto& finished = SaveSystem::dataSave.levelsFinished;
  for (const DataWorld& world : DataManager::instance->worlds)
    for (const DataLevel& level : world.levels) {
      ++totals.levels;
      // The pointer tells presence, not value: a level stored with 0 stars still counts as
      // finished. Saved codes that the catalog lacks are not counted.
      const int32_t* stars = finished ? finished->Find(level.code) : nullptr;
      if (!stars) continue;
      ++totals.finished;
      totals.stars += *stars;
    }
  return totals;
}

}  // namespace sparkroll
