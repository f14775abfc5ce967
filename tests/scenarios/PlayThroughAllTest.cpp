// A whole game from a fresh save: the intro, all seventeen levels through "NEXT", and back to the first
// level after the last one, played by the autopilot in one headless run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/data/SaveCodec.h"
#include "support/EngineFixture.h"

TEST(PlayThrough, FromAFreshSaveThroughEveryLevelAndBackToTheFirst) {
  testing_support::TempDir dir;
  const std::string data = dir.Str() + "/files";
  // Long enough for the intro and every level at the autopilot's pace, with room to spare.
  const std::string cmd = std::string(SPARKROLL_BIN) + " --headless --autopilot --assets " + SPARKROLL_ASSETS_DIR +
                          " --frames 90000 --data-dir " + data + " > " +
                          dir.Str() + "/log.txt 2>&1";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  std::ifstream save(data + "data.vqx", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(save)), {});
  auto record = sparkroll::DecodeSaveDocument(bytes, "play-through");
  ASSERT_TRUE(record && record->levelsFinished);
  const char* const kCatalog[] = {"Level_01_01", "Level_01_02", "Level_01_03", "Level_01_04", "Level_01_05",
                                  "Level_01_06", "Level_01_07_pre1", "Level_01_07", "Level_01_08", "Level_02_01_pre1",
                                  "Level_02_01", "Level_02_02", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5"};
  for (const char* level : kCatalog) {
    bool finished = false;
    for (const auto& [code, stars] : *record->levelsFinished) finished = finished || (code == level && stars >= 1);
    EXPECT_TRUE(finished) << level << " was not finished";
  }
  // After the last level's win, "NEXT" starts the first level again.
  std::ifstream events(data + "/analytics.jsonl");
  bool last_won = false, first_again = false;
  for (std::string line; std::getline(events, line);) {
    const auto e = nlohmann::json::parse(line, nullptr, false);
    if (!e.is_object()) continue;
    for (const auto& p : e["parameters"]) {
      if (e["event"] == "level_complete" && p["name"] == "level_name" && p["value"] == "Level_5") last_won = true;
      if (last_won && e["event"] == "level_start" && p["name"] == "item_name" && p["value"] == "Level_01_01") first_again = true;
    }
  }
  EXPECT_TRUE(last_won);
  EXPECT_TRUE(first_again) << "after the last level the game goes on with the first";
}
