// The test level played by the real executable, headless, from a script of key presses and clicks:
// roll right collecting three sparks and the checkpoint, fall into the pit, continue paying two sparks,
// jump the pit, collect the other three and reach the exit. What the finish menu showed must be what
// the save file and the analytics file hold. (The timings follow the ball's tuning in its template.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/data/SaveCodec.h"
#include "src/game/GameManager.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

// Plays one run in a child process, then checks that separate records of it agree: the tree dumps
// taken after the death, in the pay dialog and after the win, the save document, and the analytics
// lines. The number opening a script line is the time at which it acts, so each dump has to stay
// between the event it shows and the next click. DIR stands for the temporary directory and is
// filled in before the script is written.
constexpr const char* kScript =
    R"(# two sparks in hand before the level starts, so that the paid continue is offered
0.05 send UI AddSparks 4
0.1 key down Right
3.2 dump-tree DIR/dead.json
3.4 click UI/finish_menu/last_check_point
3.6 dump-tree DIR/dialog.json
3.8 click pay_for_check_point/sp_cost
4.7 key down Space
4.8 key up Space
7.0 dump-tree DIR/won.json
7.1 quit
)";

// A missing or malformed file gives a discarded value instead of an exception, so is_object()
// tells whether there is a dump to read.
json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);
}

// Returns a copy of the object, or JSON null when none has this path. Further [] on that temporary
// null gives null again, so a wrong path shows only once the value is compared or converted.
json Entry(const json& dump, const std::string& path) {
  for (const auto& object : dump["objects"])
    if (object["path"] == path) return object;
  return nullptr;
}

std::string Summary(const json& dump) {
  return Entry(dump, "scaffold/UI/finish_menu/win_timer")["components"]["Text"]["text"];
}

TEST(PlayThrough, RollCollectDieContinueAndWinLeaveTheSaveHoldingWhatTheGameShowed) {
  testing_support::TempDir dir;
  std::string script = kScript;
  // The search starts from the front after each replacement, so the loop ends only if the
  // temporary path does not itself contain "DIR".
  for (size_t at; (at = script.find("DIR")) != std::string::npos;) script.replace(at, 3, dir.Str());
  dir.Write("play.txt", script);
  const std::string data = dir.Str() + "/files";
  const std::string cmd = std::string(SPARKROLL_BIN) + " --headless --assets " + SPARKROLL_ASSETS_DIR +
                          " --data-dir " + data + " --scene Level_Test --script " + dir.Str() +
                          "/play.txt >" + dir.Str() + "/log.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  const json dead = ReadJson(dir.Str() + "/dead.json");
  ASSERT_TRUE(dead.is_object());
  EXPECT_EQ(dead["time_scale"], 0.0) << "the ball fell into the pit";
  // The text is cut before "Time" because the time varies. The 3 sparks of the attempt are not yet
  // in the total of 4; the win adds them: 4 - 2 paid + 6 = 8.
  EXPECT_EQ(Summary(dead).substr(0, Summary(dead).find("Time")), "Level \r\nSparks: 4(+3)\r\n");
  EXPECT_TRUE(
      Entry(dead, "scaffold/UI/finish_menu/last_check_point")["components"]["Button"]["interactable"]);

  const json dialog = ReadJson(dir.Str() + "/dialog.json");
  EXPECT_TRUE(Entry(dialog, "scaffold/UI/pay_for_check_point")["active"]);
  EXPECT_TRUE(
      Entry(dialog, "scaffold/UI/pay_for_check_point/sp_cost")["components"]["Button"]["interactable"]);

  const json won = ReadJson(dir.Str() + "/won.json");
  ASSERT_TRUE(won.is_object());
  EXPECT_TRUE(Entry(won, "scaffold/UI/finish_menu/win_text")["active_in_hierarchy"])
      << "the exit was reached";
  const json game = Entry(won, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(game["sparksLevel"], 6) << "three before the death, kept, and three after the continue";
  const std::string summary = Summary(won);
  const std::string shown_time = summary.substr(summary.find("Time: ") + 6);
  // The time is taken from this same text, so this line proves only the rest of it; the time
  // itself is checked against the analytics below.
  EXPECT_EQ(summary, "Level \r\nSparks: 8(+6)\r\nTime: " + shown_time) << "4 - 2 + 6";

  // The save's name is joined to the data directory without a slash, so "files" gives
  // "filesdata.vqx" beside the directory, while the analytics file lies inside it.
  std::ifstream in(dir.Str() + "/filesdata.vqx", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto save = sparkroll::DecodeSaveDocument(bytes, "save");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->sparks, 8);
  EXPECT_EQ(save->lastWinLevelCode, "Level_Test");
  ASSERT_TRUE(save->levelsFinished && save->levelsFinished->Find("Level_Test"));
  EXPECT_EQ(*save->levelsFinished->Find("Level_Test"), 3) << "6 sparks of the level's 6";

  std::map<std::string, std::vector<json>> events;
  std::ifstream lines(data + "/analytics.jsonl");
  for (std::string line; std::getline(lines, line);) {
    const json event = json::parse(line);
    events[event["event"]].push_back(event["parameters"]);
  }
  EXPECT_EQ(events["login"].size(), 1u);
  EXPECT_EQ(events["level_start"].size(), 2u) << "the first entry and the continue";
  EXPECT_EQ(events["level_fail"].size(), 1u);
  ASSERT_EQ(events["level_complete"].size(), 1u);
  // Reads the first parameter of the event, so the time has to stay first in the list.
  const float reported = events["level_complete"][0][0]["value"];
  EXPECT_EQ(sparkroll::GameManager::GetTimerStringByFloatTime(reported), shown_time)
      << "the time reported is the time shown, counted from the continue";
}

}  // namespace
