// A whole game from a fresh save: the intro, every level of the catalog through "NEXT", and back to the
// first level after the last one, played by the autopilot in one headless run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/data/DataManager.h"
#include "src/data/SaveCodec.h"
#include "support/EngineFixture.h"

TEST(PlayThrough, FromAFreshSaveThroughEveryLevelAndBackToTheFirst) {
  testing_support::TempDir dir;
  const std::string data = dir.Str() + "/files";
  // Long enough for the intro and every level at the autopilot's pace, with room to spare.
  const std::string cmd = std::string(SPARKROLL_BIN) + " --headless --autopilot --assets " +
                          SPARKROLL_ASSETS_DIR + " --frames 90000 --data-dir " + data + " > " + dir.Str() +
                          "/log.txt 2>&1";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  std::ifstream save(data + "data.vqx", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(save)), {});
  auto record = sparkroll::DecodeSaveDocument(bytes, "play-through");
  ASSERT_TRUE(record && record->levelsFinished);
  const sparkroll::DataManager catalog;
  for (const sparkroll::DataWorld& world : catalog.worlds)
    for (const sparkroll::DataLevel& level : world.levels) {
      bool finished = false;
      for (const auto& [code, stars] : *record->levelsFinished)
        finished = finished || (code == level.code && stars >= 1);
      EXPECT_TRUE(finished) << level.code << " was not finished";
    }
  const std::string first = catalog.worlds.front().levels.front().code;
  const std::string last = catalog.worlds.back().levels.back().code;
  // After the last level's win, "NEXT" starts the first level again.
  std::ifstream events(data + "/analytics.jsonl");
  bool last_won = false, first_again = false;
  for (std::string line; std::getline(events, line);) {
    const auto e = nlohmann::json::parse(line, nullptr, false);
    if (!e.is_object()) continue;
    for (const auto& p : e["parameters"]) {
      if (e["event"] == "level_complete" && p["name"] == "level_name" && p["value"] == last) last_won = true;
      if (last_won && e["event"] == "level_start" && p["name"] == "item_name" && p["value"] == first)
        first_again = true;
    }
  }
  EXPECT_TRUE(last_won);
  EXPECT_TRUE(first_again) << "after the last level the game goes on with the first";
}
