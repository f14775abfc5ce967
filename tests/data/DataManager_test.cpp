/*
 * Checks the level catalog of a default-constructed DataManager against literal values throughout.
 * The first test compares worlds and levels with a written list, the second follows the
 * progression across the joined worlds, and the last two cover lookups by level code and by world
 * id with their fallbacks. Because the lookup cases name codes, level names and world ids
 * directly, a change to the catalog's order can require edits in several tests. Each test builds
 * its own DataManager.
 */
#include "src/data/DataManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace sparkroll {
namespace {

// The position of a code in the list matters, as the expected level name is computed from it.
struct ExpectedWorld {
  std::string name;
  int32_t id;
  std::vector<std::string> codes;
};

TEST(DataCatalog, HoldsTheThreeWorldsAndSeventeenLevelsInProgressionOrder) {
  // The ids run 1, 3, 2 in progression order, so a world's id cannot be used as its index.
  const std::vector<ExpectedWorld> expected = {
      {"First try",
       1,
       {"Level_01_01", "Level_01_02", "Level_01_03", "Level_01_04", "Level_01_05", "Level_01_06",
        "Level_01_07_pre1", "Level_01_07", "Level_01_08"}},
      {"Something New", 3, {"Level_02_01_pre1", "Level_02_01", "Level_02_02"}},
      {"Spinning Hall", 2, {"Level_1", "Level_2", "Level_3", "Level_4", "Level_5"}},
  };
  const DataManager data;
  // Stops the test on a size mismatch, since the loop below would otherwise index past the shorter
  // list.
  ASSERT_EQ(data.worlds.size(), expected.size());
  for (size_t w = 0; w < expected.size(); ++w) {
    const DataWorld& world = data.worlds[w];
    SCOPED_TRACE(world.name);
    EXPECT_EQ(world.name, expected[w].name);
    EXPECT_EQ(world.id, expected[w].id);
    EXPECT_TRUE(world.active);
    EXPECT_EQ(world.ImagePath(), "Sprites/ui/world_" + std::to_string(expected[w].id));
    ASSERT_EQ(world.levels.size(), expected[w].codes.size());
    for (size_t l = 0; l < world.levels.size(); ++l) {
      EXPECT_EQ(world.levels[l].code, expected[w].codes[l]);
      // Names restart at "1" in each world and count pre levels: Level_02_01_pre1 is "1" and
      // Level_02_01 is "2".
      EXPECT_EQ(world.levels[l].name, std::to_string(l + 1));
      EXPECT_EQ(world.levels[l].worldId, expected[w].id);
    }
  }
}

TEST(DataCatalog, EveryLevelIsFollowedByTheNextOneInCatalogOrder) {
  const DataManager data;
  std::vector<DataLevel> all;
  // Appending world after world puts Level_01_08 directly before Level_02_01_pre1, so world
  // crossings are checked like other steps.
  for (const DataWorld& world : data.worlds) all.insert(all.end(), world.levels.begin(), world.levels.end());
  for (size_t i = 0; i + 1 < all.size(); ++i)
    EXPECT_EQ(data.GetNextLevelByLevelCode(all[i].code), all[i + 1]);
}

enum class Lookup { kLevel, kNext };

// The expected level is spelled out field by field; a missing name is a real expected value,
// namely that of the fallback level.
struct LookupCase {
  const char* label;
  Lookup lookup;
  std::optional<std::string> argument;
  std::string code;
  std::optional<std::string> name;
  int32_t worldId;
};

TEST(DataCatalog, LevelLookupsAndTheirFallbacks) {
  // Code Level_01_01 appears in two forms: the catalog entry has name "1" and world 1, while the
  // fallback has no name and world 0. Null and empty yield the entry from the next-level lookup
  // but the fallback from the level lookup.
  const std::vector<LookupCase> cases = {
      {"next inside a world", Lookup::kNext, "Level_01_01", "Level_01_02", "2", 1},
      {"next across into the second world", Lookup::kNext, "Level_01_08", "Level_02_01_pre1", "1", 3},
      {"next across into the third world", Lookup::kNext, "Level_02_02", "Level_1", "1", 2},
      {"next after the last level", Lookup::kNext, "Level_5", "Level_01_01", std::nullopt, 0},
      {"next of a non-level scene", Lookup::kNext, "Menu", "Level_01_01", std::nullopt, 0},
      {"next of null is the catalog's first level", Lookup::kNext, std::nullopt, "Level_01_01", "1", 1},
      {"next of empty is the catalog's first level", Lookup::kNext, "", "Level_01_01", "1", 1},
      {"next is case-sensitive", Lookup::kNext, "level_01_01", "Level_01_01", std::nullopt, 0},
      {"level by code", Lookup::kLevel, "Level_01_07", "Level_01_07", "8", 1},
      {"pre level keeps its own number", Lookup::kLevel, "Level_01_07_pre1", "Level_01_07_pre1", "7", 1},
      {"level in a world whose id is not its position", Lookup::kLevel, "Level_2", "Level_2", "2", 2},
      {"cutscene scene gives the fresh fallback", Lookup::kLevel, "_Cutscene", "Level_01_01", std::nullopt,
       0},
      {"level lookup is case-sensitive", Lookup::kLevel, "level_01_01", "Level_01_01", std::nullopt, 0},
      {"level of null", Lookup::kLevel, std::nullopt, "Level_01_01", std::nullopt, 0},
      {"level of empty", Lookup::kLevel, "", "Level_01_01", std::nullopt, 0},
  };
  const DataManager data;
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.label);
    const DataLevel level = c.lookup == Lookup::kLevel ? data.GetLevelByLevelCode(c.argument)
                                                       : data.GetNextLevelByLevelCode(c.argument);
    EXPECT_EQ(level.code, c.code);
    // The code alone could not separate the fallback from the catalog's first level; the name and
    // the world id do.
    EXPECT_EQ(level.name, c.name);
    EXPECT_EQ(level.worldId, c.worldId);
  }
}

TEST(DataCatalog, WorldLookupByIdFallsBackToTheFirstWorld) {
  const DataManager data;
  // Each pair holds an id and the index it must lead to: id 3 leads to index 1, while the unknown
  // ids 0, 4 and -1 lead to index 0.
  const std::vector<std::pair<int32_t, size_t>> cases = {{1, 0}, {3, 1}, {2, 2}, {0, 0}, {4, 0}, {-1, 0}};
  for (const auto& [id, position] : cases) {
    SCOPED_TRACE(id);
    // Equal addresses show that the returned world is the list's own element.
    EXPECT_EQ(&data.GetWorldById(id), &data.worlds[position]);
  }
  EXPECT_EQ(data.GetWorldById(3).name, "Something New");
  EXPECT_EQ(data.GetWorldById(3).ImagePath(), "Sprites/ui/world_3");

  DataManager empty;
  empty.worlds.clear();
  // With no worlds the fallback itself is impossible, and the lookup must stop the process. The
  // pattern is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(
      {
        engine::Log::SetQuiet(false);
        (void)empty.GetWorldById(1);
      },
      "check failed: !worlds.empty\\(\\)");
}

}  // namespace
}  // namespace sparkroll
