/*
 * Checks the level catalog that a default-constructed DataManager holds. One test pins worlds, ids
 * and level codes as literals; the others read their levels from the catalog itself, so they stay
 * valid when it grows. They walk the progression from level to level, then check what the lookups
 * return for codes and ids that match nothing. The tests share no state, since each builds its own
 * DataManager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/data/DataManager.h"

namespace sparkroll {
namespace {

// One world as the catalog should list it; the codes stand in play order, because a level's
// expected name comes from its position here.
struct ExpectedWorld {
  std::string name;
  int32_t id;
  std::vector<std::string> codes;
};

// The one test that pins the catalog (src/data/DataManager.cpp) as the game's design fixes it; every
// other test takes its levels from the catalog. A level added there fails here only: add it below too.
TEST(DataCatalog, HoldsTheThreeWorldsAndSeventeenLevelsInProgressionOrder) {
  // Order and id are separate: the second world has id 3 and the third id 2, so mixing up position
  // and id fails the test.
  const std::vector<ExpectedWorld> expected = {
      {"First try",
       1,
       {"Level_01_01", "Level_01_02", "Level_01_03", "Level_01_04", "Level_01_05", "Level_01_06",
        "Level_01_07_pre1", "Level_01_07", "Level_01_08"}},
      {"Something New", 3, {"Level_02_01_pre1", "Level_02_01", "Level_02_02"}},
      {"Spinning Hall", 2, {"Level_1", "Level_2", "Level_3", "Level_4", "Level_5"}},
  };
  const DataManager data;
  const char* const kUpdate =
      "the catalog in src/data/DataManager.cpp changed: if that was meant, update this list";
  // This has to be an ASSERT, because the loop indexes the catalog's worlds up to the expected
  // count.
  ASSERT_EQ(data.worlds.size(), expected.size()) << kUpdate;
  for (size_t w = 0; w < expected.size(); ++w) {
    const DataWorld& world = data.worlds[w];
    SCOPED_TRACE(world.name);
    EXPECT_EQ(world.name, expected[w].name) << kUpdate;
    EXPECT_EQ(world.id, expected[w].id) << kUpdate;
    EXPECT_TRUE(world.active);
    // The path is built from the id, so the second world must give "Sprites/ui/world_3".
    EXPECT_EQ(world.ImagePath(), "Sprites/ui/world_" + std::to_string(expected[w].id));
    ASSERT_EQ(world.levels.size(), expected[w].codes.size()) << kUpdate;
    for (size_t l = 0; l < world.levels.size(); ++l) {
      EXPECT_EQ(world.levels[l].code, expected[w].codes[l]) << kUpdate;
      // A name is the one-based position inside the world, pre levels included: Level_01_07_pre1
      // is "7", which makes Level_01_07 "8" and Level_01_08 "9".
      EXPECT_EQ(world.levels[l].name, std::to_string(l + 1));
      EXPECT_EQ(world.levels[l].worldId, expected[w].id);
    }
  }
}

TEST(DataCatalog, EveryLevelIsFollowedByTheNextOneInCatalogOrder) {
  const DataManager data;
  std::vector<DataLevel> all;
  // Joining the worlds into one list makes the steps from one world into the next ordinary
  // neighbours.
  for (const DataWorld& world : data.worlds) all.insert(all.end(), world.levels.begin(), world.levels.end());
  // Writing i + 1 < size keeps an empty list out of the loop, where size - 1 would wrap around.
  // The last level has no neighbour here and is covered by the lookup cases.
  for (size_t i = 0; i + 1 < all.size(); ++i)
    EXPECT_EQ(data.GetNextLevelByLevelCode(all[i].code), all[i + 1]);
}

enum class Lookup { kLevel, kNext };

// The argument is optional so that null and an empty string can be told apart.
struct LookupCase {
  const char* label;
  Lookup lookup;
  std::optional<std::string> argument;
  DataLevel expected;
};

// The levels come from the catalog (only the pinning test above names them), so adding a level leaves
// these cases as they are.
TEST(DataCatalog, LevelLookupsAndTheirFallbacks) {
  const DataManager data;
  ASSERT_GE(data.worlds.size(), 3u);
  const std::vector<DataLevel>& first = data.worlds[0].levels;
  const std::vector<DataLevel>& second = data.worlds[1].levels;
  const std::vector<DataLevel>& third = data.worlds[2].levels;
  // The cases use index 1 of the first and third worlds, but only the front and back of the
  // second.
  ASSERT_GE(first.size(), 2u);
  ASSERT_FALSE(second.empty());
  ASSERT_GE(third.size(), 2u);
  const auto pre = std::find_if(first.begin(), first.end(), [](const DataLevel& level) {
    return level.code.find("_pre") != std::string::npos;
  });
  ASSERT_NE(pre, first.end()) << "the first world has a pre level";
  // Built from the code alone, not taken from the catalog, so it stands for the result when
  // nothing matches.
  const DataLevel fresh = DataLevel::Create(DataManager::firstLevelCode);
  // Null and empty give different results in the two lookups: the next-level lookup returns the
  // catalog's own first entry, the level lookup the fresh one.
  const std::vector<LookupCase> cases = {
      {"next inside a world", Lookup::kNext, first[0].code, first[1]},
      {"next across into the second world", Lookup::kNext, first.back().code, second.front()},
      {"next across into the third world", Lookup::kNext, second.back().code, third.front()},
      {"next after the last level", Lookup::kNext, data.worlds.back().levels.back().code, fresh},
      {"next of a non-level scene", Lookup::kNext, "Menu", fresh},
      {"next of null is the catalog's first level", Lookup::kNext, std::nullopt, first[0]},
      {"next of empty is the catalog's first level", Lookup::kNext, "", first[0]},
      {"next is case-sensitive", Lookup::kNext, "level_01_01", fresh},
      {"level by code", Lookup::kLevel, first.back().code, first.back()},
      {"pre level keeps its own number", Lookup::kLevel, pre->code, *pre},
      {"level in a world whose id is not its position", Lookup::kLevel, third[1].code, third[1]},
      {"cutscene scene gives the fresh fallback", Lookup::kLevel, "_Cutscene", fresh},
      {"level lookup is case-sensitive", Lookup::kLevel, "level_01_01", fresh},
      {"level of null", Lookup::kLevel, std::nullopt, fresh},
      {"level of empty", Lookup::kLevel, "", fresh},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.label);
    const DataLevel level = c.lookup == Lookup::kLevel ? data.GetLevelByLevelCode(c.argument)
                                                       : data.GetNextLevelByLevelCode(c.argument);
    EXPECT_EQ(level.code, c.expected.code);
    EXPECT_EQ(level.name, c.expected.name);
    EXPECT_EQ(level.worldId, c.expected.worldId);
  }
}

TEST(DataCatalog, WorldLookupByIdFallsBackToTheFirstWorld) {
  const DataManager data;
  // Pairs of id and expected position; 0, 4 and -1 belong to no world and therefore expect
  // position 0.
  const std::vector<std::pair<int32_t, size_t>> cases = {{1, 0}, {3, 1}, {2, 2}, {0, 0}, {4, 0}, {-1, 0}};
  for (const auto& [id, position] : cases) {
    SCOPED_TRACE(id);
    // Comparing addresses proves that the lookup returns a reference into the list and not an
    // equal copy.
    EXPECT_EQ(&data.GetWorldById(id), &data.worlds[position]);
  }
  EXPECT_EQ(data.GetWorldById(3).name, "Something New");
  EXPECT_EQ(data.GetWorldById(3).ImagePath(), "Sprites/ui/world_3");

  DataManager empty;
  empty.worlds.clear();
  // An empty list has no first world to fall back to, so the check ends the process. The statement
  // runs in a child process, so turning quiet off there leaves this process's log as it was.
  EXPECT_DEATH(
      {
        engine::Log::SetQuiet(false);
        (void)empty.GetWorldById(1);
      },
      "check failed: !worlds.empty\\(\\)");
}

}  // namespace
}  // namespace sparkroll
