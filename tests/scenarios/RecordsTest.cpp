// Level records played through the real scenes: what a win records and what the finish menu's "new
// best" banner then says, the time of an attempt with a continue, the record line of the level list
// after a restart of the game, and a save file that stays byte for byte what it would be without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "scenarios/FlowScenario.h"
#include "src/data/LevelRecords.h"
#include "src/data/SaveCodec.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sparkroll::GameManager;
using sparkroll::LevelRecord;
using sparkroll::LevelRecords;

using namespace testing_support::level_test;
constexpr int kSparksInLevel = 6;  // the test level's sparks in all

const std::string kBanner = "scaffold/UI/finish_menu/new_best";

class Records : public testing_support::FlowScenario {
 protected:
  void SetUp() override {
    FlowScenario::SetUp();
    AddSceneCopy("Level_01_01", "Level_Test");
  }

  /// Collects `sparks` sparks, waits `wait_frames`, then rolls into the exit.
  void PlayToTheExit(int sparks, int wait_frames) {
    for (int i = 0; i < sparks; ++i) PutBall(kSparks[i], 2);
    Frames(wait_frames);
    PutBall(kAboveExit, 20);
    ASSERT_EQ(Dump()["time_scale"], 0.0) << "the level was won";
  }
  /// The line of the banner that shows: "time", "sparks", "both", or "" with the banner hidden.
  std::string BannerLine() {
    const json dump = Dump();
    if (!Entry(dump, kBanner)["active_in_hierarchy"].get<bool>()) return "";
    std::string shown;
    for (const char* line : {"time", "sparks", "both"})
      if (Entry(dump, kBanner + "/" + line)["active_in_hierarchy"].get<bool>()) shown += line;
    return shown;
  }
  LevelRecord Record(const std::string& code) {
    const LevelRecord* record = LevelRecords::Find(code);
    EXPECT_NE(record, nullptr) << code;
    return record ? *record : LevelRecord{};
  }
  std::vector<uint8_t> SaveBytes() const {
    std::ifstream in(SavePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(Records, AWinKeepsTheBestTimeAndMostSparksAndTheFinishMenuSaysWhichItBeat) {
  struct Attempt {
    const char* label;
    int sparks;
    int wait_frames;
    const char* banner;
  };
  const Attempt attempts[] = {
      {"first finish: a record, but nothing beaten", 1, 60, ""},
      {"faster with no sparks", 0, 30, "time"},
      {"slower with two sparks", 2, 120, "sparks"},
      {"fastest with three sparks", 3, 0, "both"},
      {"slower and fewer", 1, 60, ""},
  };
  Launch("Level_01_01");
  Frames(2);
  float best_time = 1e9f;
  int most_sparks = 0;
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.label);
    PlayToTheExit(a.sparks, a.wait_frames);
    const float time = Game().attempt_time;
    best_time = std::min(best_time, time);
    most_sparks = std::max(most_sparks, a.sparks);
    EXPECT_EQ(BannerLine(), a.banner);
    EXPECT_EQ(Record("Level_01_01"), (LevelRecord{best_time, most_sparks}));
    Click("UI/finish_menu/replay");
    Frames(1);
  }
  PlayToTheExit(3, 0);
  ASSERT_EQ(BannerLine(), "") << "a tie beats nothing";
  Game().attempt_time = 0;
  Object("GameManager")->BroadcastMessage("Win");
  ASSERT_EQ(BannerLine(), "time");
  Game().Pause();  // the app losing focus over the finish menu
  EXPECT_EQ(BannerLine(), "time") << "the finish menu of a win stays as it is";
  Click("UI/finish_menu/replay");
  Frames(2);
  Click("UI/controls/pause");
  EXPECT_EQ(BannerLine(), "") << "the pause menu shows no banner";
}

TEST_F(Records, AnAttemptWithAContinueIsTimedFromTheLevelStartAndCountsEachSparkOnce) {
  Launch("Level_01_01");
  Frames(2);
  Object("UI")->BroadcastMessage("AddSparks", 5);
  PutBall(kSparks[0]);
  PutBall(kCheckPoint);
  Frames(60);
  PutBall(kAboveSpikes, 30);
  const float before_death = Game().attempt_time;
  EXPECT_GT(before_death, 1.0f);
  EXPECT_EQ(BannerLine(), "") << "a death shows no banner";
  Click("UI/finish_menu/last_check_point");
  Click("pay_for_check_point/sp_cost");
  Frames(1);
  ASSERT_EQ(Game().level_time, 0.0f) << "the game's own timer restarts with the reloaded scene";
  EXPECT_EQ(Game().attempt_time, before_death) << "the attempt's does not";

  Game().sparksLevel = 2 * kSparksInLevel - 1;  // as after collecting sparks again that came back
  PutBall(kAboveExit, 20);
  const LevelRecord record = Record("Level_01_01");
  EXPECT_EQ(record.best_time, Game().attempt_time);
  // The game's own timer takes one frame more in the frame of the win.
  EXPECT_NEAR(record.best_time, before_death + Game().level_time - 1.0f / 60, 1e-4f);
  EXPECT_EQ(record.most_sparks, kSparksInLevel) << "no more than the level holds";
}

TEST_F(Records, TheLevelListShowsEachRecordUnderItsButtonAfterTheGameRestarts) {
  Launch("Level_01_01");
  Frames(2);
  PlayToTheExit(2, 0);
  const float time = Game().attempt_time;

  Launch("Menu");
  Frames(2);
  Game().showLevelsMenu(1);
  Frames(1);
  engine::SceneObject* list = Object("UI/m_levels/levels_list/Scroll View/Viewport/Content");
  ASSERT_NE(list, nullptr);
  std::vector<engine::SceneObject*> items;
  for (const auto& child : list->Children())
    if (!child->IsPendingDestroy()) items.push_back(child.get());
  ASSERT_GE(items.size(), 3u);
  const auto label = [](engine::SceneObject* item, const char* path) {
    return item->FindChild(path)->GetComponent<engine::Text>()->text;
  };
  EXPECT_FALSE(items[0]->FindChild("record")->ActiveSelf()) << "the back item has none";
  ASSERT_TRUE(items[1]->FindChild("record")->ActiveSelf()) << "level 1 was finished";
  EXPECT_EQ(label(items[1], "record/time"), GameManager::GetTimerStringByFloatTime(time));
  EXPECT_EQ(label(items[1], "record/sparks"), "2");
  EXPECT_FALSE(items[2]->FindChild("record")->ActiveSelf()) << "level 2 was never finished";
}

TEST_F(Records, NeverChangeTheBytesOfTheSaveFile) {
  struct Case {
    const char* label;
    const char* records_file;  // nullptr: none
  };
  const Case cases[] = {
      {"no records file", nullptr},
      {"a record the win beats", R"({"levels": {"Level_01_01": {"best_time": 500, "most_sparks": 0}}})"},
      {"a record the win does not beat",
       R"({"levels": {"Level_01_01": {"best_time": 0.5, "most_sparks": 6}}})"},
      {"a broken records file", "{\"levels\": 12"},
  };
  // What the save holds after this win without any records: 2 of 6 sparks is one star.
  sparkroll::DataSave expected;
  expected.version = 2;
  expected.versionMinor = 1;
  expected.sparks = 2;
  expected.lastWinLevelCode = "Level_01_01";
  expected.levelsFinished->Set("Level_01_01", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    runtime_.reset();
    fs::remove_all(data_.Path());
    if (c.records_file) data_.Write("files/" + std::string(LevelRecords::kFileName), c.records_file);
    Launch("Level_01_01");
    Frames(2);
    PlayToTheExit(2, 0);
    EXPECT_EQ(SaveBytes(), sparkroll::EncodeSaveDocument(expected));
    EXPECT_TRUE(fs::exists(fs::path(DataDir()) / LevelRecords::kFileName)) << "the records are beside it";
  }
}

}  // namespace
