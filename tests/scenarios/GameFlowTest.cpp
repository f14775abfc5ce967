// The game flow played through the real scenes: start-up routing, the managers, death, the continue
// from a checkpoint, winning, pause, back and replay. Checked through the tree dump, the save file and
// the analytics events.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "scenarios/FlowScenario.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/player/PlayerMovement.h"

namespace {

using nlohmann::json;
using sparkroll::GameManager;
using sparkroll::SaveSystem;

using namespace testing_support::level_test;

// Drives the game through one situation at a time: launch a scene, let a frame or two run, act
// through ball placements, clicks, broadcast messages or direct manager calls, then compare what
// the game left behind. State is read from three places that can differ: the tree dump, a snapshot
// that goes stale with the next action; the live SaveSystem record in memory; and the save file on
// disk. Scene copies have to be added before Launch. Pausing and resuming show at once, while a
// scene load is checked after one more frame.
const std::string kFinishMenu = "scaffold/UI/finish_menu";
// Dump lookups need the full path from the root, including "scaffold/", while Click and Object are
// given shorter paths such as "UI/finish_menu/back". The two forms are not mixed in these tests.
const std::string kMenu = kFinishMenu + "/";

// Shorthands for reading a dump. The using-declaration matters: Game(dump) declared here would
// otherwise hide the inherited Game() without arguments, which returns the live manager.
class GameFlow : public testing_support::FlowScenario {
 protected:
  using FlowScenario::Game;

  // Returns a copy of one component's fields, so the result outlives the dump. An absent object
  // adds a failure that names the path and gives null; a caller that then asks for a bool gets a
  // json exception, which ends the test there.
  json Fields(const json& dump, const std::string& path, const std::string& type) {
    const json entry = Entry(dump, path);
    EXPECT_FALSE(entry.is_null()) << path;
    return entry.is_null() ? json() : entry["components"][type];
  }
  // False as soon as a parent is inactive, unlike the object's own "active" flag. A path missing
  // from the dump makes get<bool>() throw, so a misspelt path cannot pass for a hidden object.
  bool ActiveInHierarchy(const json& dump, const std::string& path) {
    return Entry(dump, path)["active_in_hierarchy"].get<bool>();
  }
  json Game(const json& dump) { return Fields(dump, "GameManager", "GameManager"); }
  // Takes the sparks in the order of kSparks, six frames at each, so CollectSparks(2) leaves the
  // third in place. The count must not exceed 3, the length of that array.
  void CollectSparks(int count) {
    for (int i = 0; i < count; ++i) PutBall(kSparks[i]);
  }
};

// Both launches use the same data directory, so the save written by the first is what makes the
// second an ordinary start. The scene "Start" merely routes: two frames later another scene is
// active.
TEST_F(GameFlow, FirstLaunchPlaysTheCutsceneThroughLoadLevelAndTheNextLaunchOpensTheMenu) {
  Launch("Start");
  Frames(2);
  json dump = Dump();
  EXPECT_EQ(dump["scene"], "_Cutscene");
  EXPECT_EQ(Game(dump)["current_level_code"], "_Cutscene");
  EXPECT_TRUE(SaveSystem::isFirstStart);
  EXPECT_EQ(SavedFile().version, 2) << "the first start writes a fresh save";
  EXPECT_EQ(analytics.Named("login").size(), 1u);

  Launch("Start");
  Frames(2);
  dump = Dump();
  EXPECT_EQ(dump["scene"], "Menu");
  EXPECT_FALSE(SaveSystem::isFirstStart);
  EXPECT_TRUE(Game(dump)["current_level_code"].is_null())
      << "the menu is loaded directly, not through LoadLevel";
  EXPECT_EQ(analytics.Named("login").size(), 2u) << "one login per launch";
  // Counting by name over the whole dump catches a second copy of a manager wherever it sits in
  // the tree; the persistent flag is what carries the one copy over a scene change.
  for (const char* manager :
       {"GameManager", "AdsManager", "SoundManager", "DataManager", "UICache", "NotificationManager"}) {
    EXPECT_EQ(CountNamed(dump, manager), 1) << manager;
    EXPECT_TRUE(Entry(dump, manager)["persistent"].get<bool>()) << manager;
  }
}

TEST_F(GameFlow, ALevelOpenedDirectlyCreatesEachManagerOnceAndKeepsThemAcrossReloads) {
  Launch("Level_Test");
  Frames(2);
  EXPECT_EQ(analytics.Named("login").size(), 1u);
  EXPECT_EQ(analytics.Named("level_start").size(), 1u);
  // The first pass looks at the level as launched, the second at the level after one reload. The
  // reload asked for at the end of the second pass is covered by the login count after the loop.
  for (int load = 0; load < 2; ++load) {
    const json dump = Dump();
    for (const char* manager :
         {"GameManager", "AdsManager", "SoundManager", "DataManager", "UICache", "NotificationManager"}) {
      EXPECT_EQ(CountNamed(dump, manager), 1) << manager << " after load " << load;
      EXPECT_TRUE(Entry(dump, manager)["persistent"].get<bool>()) << manager;
    }
    EXPECT_EQ(CountNamed(dump, "Player"), 1);
    EXPECT_FALSE(Fields(dump, "GameManager", "MenuController").is_null())
        << "the manager carries MenuController";
    Game().LoadLevel(std::string("Level_Test"));
    Frames(1);
  }
  EXPECT_EQ(analytics.Named("login").size(), 1u)
      << "a reload neither duplicates managers nor reloads the save";
}

TEST_F(GameFlow, DeathBeforeAnyCheckpointOffersNoContinue) {
  Launch("Level_Test");
  Frames(2);
  CollectSparks(1);
  // Thirty frames are half a second, against the usual six: the ball has to fall onto the spikes
  // and die before the dump is taken.
  PutBall(kAboveSpikes, 30);
  const json dump = Dump();
  EXPECT_EQ(dump["time_scale"], 0.0);
  EXPECT_TRUE(ActiveInHierarchy(dump, kFinishMenu));
  // No checkpoint was touched in this run, so the continue button is shown but cannot be pressed.
  EXPECT_FALSE(Fields(dump, kMenu + "last_check_point", "Button")["interactable"].get<bool>());
  EXPECT_FALSE(ActiveInHierarchy(dump, kMenu + "back"));
  EXPECT_FALSE(ActiveInHierarchy(dump, kMenu + "win_text"));
  EXPECT_FALSE(ActiveInHierarchy(dump, "scaffold/UI/controls"));
  EXPECT_FALSE(ActiveInHierarchy(dump, "scaffold/UI/timer"));
  EXPECT_FALSE(Entry(dump, "Player")["active"].get<bool>()) << "the dead ball is hidden";
  EXPECT_TRUE(Fields(dump, "Player", "PlayerMovement")["pause"].get<bool>());
  const std::string summary = Fields(dump, kMenu + "win_timer", "Text")["text"];
  // The text is cut before "Time: " because the time depends on how many frames ran. The first
  // number is the saved total and the bracket holds the sparks of this attempt, so one spark taken
  // before dying reads 0(+1).
  EXPECT_EQ(summary.substr(0, summary.find("Time: ")), "Level \r\nSparks: 0(+1)\r\n");
  Game().Pause();  // the app losing focus over the finish menu
  // Reads the button's own flag from a new dump; the earlier snapshot could not show what Pause()
  // did.
  EXPECT_FALSE(Entry(Dump(), kMenu + "back")["active"].get<bool>())
      << "pausing over a death changes nothing: a level without a ball cannot be resumed";
  const auto fails = analytics.Named("level_fail");
  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(fails[0].parameters[1]["value"], "Level_Test");
  EXPECT_EQ(SavedFile().sparks, 0) << "a death saves nothing";
}

TEST_F(GameFlow, ASparkPaidContinueReloadsAtTheCheckpointKeepingTheLevelsSparks) {
  Launch("Level_Test");
  Frames(2);
  // Five sparks cover the price of two and leave three. The sparks collected next belong to the
  // level and stay out of the saved total until a win.
  Object("UI")->BroadcastMessage("AddSparks", 5);
  EXPECT_EQ(SavedFile().sparks, 5) << "AddSparks writes the save at once";
  CollectSparks(2);
  PutBall(kCheckPoint);
  // The jump-capacity pickup records itself when collected; stand in for it.
  engine::SceneObject* pickup = Object("jumps_holder");
  // The position is recorded, not the object, because the reload builds new objects; the new
  // jumps_holder has to be recognised by where it stands.
  Game().gosToRemove.push_back(pickup->Position());
  pickup->SetActive(false);
  Object("Player")->BroadcastMessage("AddJumpsHolder", 1);
  PutBall(kAboveSpikes, 30);

  EXPECT_TRUE(Fields(Dump(), kMenu + "last_check_point", "Button")["interactable"].get<bool>());
  // The order is fixed: this button opens the payment dialog, and Click requires the dialog's own
  // button to be active before it can be pressed.
  Click("UI/finish_menu/last_check_point");
  Click("pay_for_check_point/sp_cost");
  Frames(1);

  // Taken right after the frame that performs the reload, while level_time is still zero and the
  // ball is still where it was placed. More frames before this line would let both change.
  const json dump = Dump();
  EXPECT_EQ(dump["scene"], "Level_Test");
  EXPECT_EQ(dump["time_scale"], 1.0);
  EXPECT_EQ(Entry(dump, "Player")["position"], json({2.0, 3.0, 0.0})) << "3 units above the checkpoint";
  const json game = Game(dump);
  EXPECT_EQ(game["sparksLevel"], 2);
  EXPECT_EQ(game["level_time"], 0.0);
  EXPECT_EQ(game["totalSparksOnLevel"], 6) << "the bar counts every spark of the level";
  EXPECT_FALSE(Entry(dump, "spark_1")["active"].get<bool>()) << "a spark already counted stays collected";
  EXPECT_TRUE(Entry(dump, "spark_3")["active"].get<bool>());
  EXPECT_FALSE(Entry(dump, "jumps_holder")["active"].get<bool>())
      << "a collected capacity pickup stays hidden";
  Frames(1);  // the new ball sets itself up in its first frame
  EXPECT_EQ(Fields(Dump(), "Player", "PlayerMovement")["jumps_max"], 2)
      << "and the capacity it gave comes back with the ball, or the level could not be finished";
  EXPECT_FALSE(ActiveInHierarchy(dump, "scaffold/UI/pay_for_check_point"));
  // 5 - 2 = 3. The two sparks collected in the level are not part of this figure; they live on in
  // sparksLevel.
  EXPECT_EQ(SaveSystem::dataSave.sparks, 3);
  EXPECT_EQ(SavedFile().sparks, 5) << "the price reaches the file only with the next save";

  const auto starts = analytics.Named("level_start");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], starts[1]) << "each preparation reports the same level start";
}

// Two catalog levels are needed: the first is won and the second is what the menu's next button
// leads to.
TEST_F(GameFlow, AWinStoresStarsSparksAndTheLevelAndOffersTheNextOne) {
  AddSceneCopy("Level_01_01", "Level_Test");
  AddSceneCopy("Level_01_02", "Level_Test");
  Launch("Level_01_01");
  Frames(2);
  CollectSparks(3);
  PutBall(kAboveExit, 20);

  json dump = Dump();
  EXPECT_EQ(dump["time_scale"], 0.0);
  EXPECT_TRUE(ActiveInHierarchy(dump, kMenu + "win_text"));
  EXPECT_FALSE(ActiveInHierarchy(dump, kMenu + "back"));
  EXPECT_EQ(Fields(dump, kMenu + "next/Text", "Text")["text"], "NEXT");
  const sparkroll::DataSave saved = SavedFile();
  EXPECT_EQ(saved.sparks, 3);
  EXPECT_EQ(saved.lastWinLevelCode, "Level_01_01") << "opened by name, recorded under the scene's name";
  // These two checks are fatal on purpose: the lines after them dereference the stored map and the
  // entry found in it.
  ASSERT_TRUE(saved.levelsFinished);
  ASSERT_NE(saved.levelsFinished->Find("Level_01_01"), nullptr);
  EXPECT_EQ(*saved.levelsFinished->Find("Level_01_01"), 2) << "3 of 6 sparks";
  const std::string summary = Fields(dump, kMenu + "win_timer", "Text")["text"];
  // The win has already been added to the total when the text is built, so three sparks on an
  // empty save read 3(+3), where a death would show 0(+3).
  EXPECT_EQ(summary.substr(0, summary.find("Time: ")), "Level 1\r\nSparks: 3(+3)\r\n");

  const float won_at = Game().level_time;
  Frames(10);
  EXPECT_EQ(Game().level_time, won_at) << "the timer stands while the finish menu is open";

  Click("UI/finish_menu/next");
  Frames(1);
  dump = Dump();
  EXPECT_EQ(dump["scene"], "Level_01_02");
  EXPECT_EQ(Game(dump)["current_level_code"], "Level_01_02");
  EXPECT_EQ(Game(dump)["current_level_name"], "2");
  EXPECT_EQ(Game(dump)["sparksLevel"], 0);
  EXPECT_EQ(Entry(dump, "Player")["position"], json({kSpawn.x, kSpawn.y, 0.0f}));
  // The label follows what there is to offer: "NEXT" on Level_01_01, which has a successor, and
  // this invitation on Level_01_02.
  EXPECT_EQ(Fields(dump, kMenu + "next/Text", "Text")["text"], "Want more?\r\nLet's join:");
}

TEST_F(GameFlow, TheLevelEndReportsWholeSecondsToTheMobileServiceAndTheFractionToTheEngine) {
  AddSceneCopy("Level_01_01", "Level_Test");
  Launch("Level_01_01");
  Frames(2);
  CollectSparks(2);
  // Set by hand and followed by the Win message with no frame in between, so the timer cannot move
  // on from the chosen value. The whole seconds are cut, not rounded: 83.9 is reported as 83, not
  // 84.
  Game().level_time = 83.9f;
  Object("GameManager")->BroadcastMessage("Win");

  const auto ends = analytics.Named("level_end");
  ASSERT_EQ(ends.size(), 1u);
  // Comparing the whole array pins the order, names and types of the parameters as well as their
  // values.
  EXPECT_EQ(ends[0].parameters, json::parse(R"([
    {"name": "item_name", "type": "string", "value": "Level_01_01"},
    {"name": "world_id", "type": "int64", "value": 1},
    {"name": "time", "type": "int64", "value": 83},
    {"name": "sparksLevel", "type": "int64", "value": 2}])"));
  ASSERT_EQ(analytics.events.back().name, "level_complete") << "right after the level end";
  EXPECT_EQ(analytics.events.back().parameters, json::parse(R"([
    {"name": "time_elapsed", "type": "float", "value": 83.9},
    {"name": "level_name", "type": "string", "value": "Level_01_01"},
    {"name": "level_index", "type": "int64", "value": 0}])"));
}

TEST_F(GameFlow, PauseStopsTheLevelBackResumesItAndReplayStartsItAfresh) {
  AddSceneCopy("Level_01_01", "Level_Test");
  Launch("Level_01_01");
  Frames(2);
  CollectSparks(1);
  PutBall(kCheckPoint);
  Frames(30);

  Click("UI/controls/pause");
  // No frame runs between the click and this dump: the pause has to take hold within the click
  // itself.
  json dump = Dump();
  const float paused_at = Game(dump)["level_time"];
  // By now 2 + 6 + 6 + 30 = 44 frames have run, about 0.73 s, so half a second leaves room for
  // frames the timer does not count.
  EXPECT_GT(paused_at, 0.5f);
  EXPECT_EQ(dump["time_scale"], 0.0);
  EXPECT_TRUE(ActiveInHierarchy(dump, kMenu + "back"));
  EXPECT_FALSE(ActiveInHierarchy(dump, kMenu + "win_text"));
  EXPECT_FALSE(ActiveInHierarchy(dump, "scaffold/UI/controls"));
  EXPECT_FALSE(ActiveInHierarchy(dump, "scaffold/UI/timer"));
  // Here the continue is on offer, since the checkpoint was touched and the level is not yet won.
  EXPECT_TRUE(Fields(dump, kMenu + "last_check_point", "Button")["interactable"].get<bool>());
  EXPECT_TRUE(Fields(dump, "Player", "PlayerMovement")["pause"].get<bool>());
  const std::string summary = Fields(dump, kMenu + "win_timer", "Text")["text"];
  // The full text can be compared, time included, because the clock stands at the value just read
  // from the dump.
  EXPECT_EQ(summary,
            "Level 1\r\nSparks: 0(+1)\r\nTime: " + GameManager::GetTimerStringByFloatTime(paused_at));
  Frames(30);
  EXPECT_EQ(Game().level_time, paused_at) << "the timer stands while paused";

  Click("UI/finish_menu/back");
  dump = Dump();
  EXPECT_EQ(dump["time_scale"], 1.0);
  EXPECT_FALSE(ActiveInHierarchy(dump, kFinishMenu));
  EXPECT_TRUE(ActiveInHierarchy(dump, "scaffold/UI/controls"));
  EXPECT_TRUE(ActiveInHierarchy(dump, "scaffold/UI/timer"));
  EXPECT_FALSE(Fields(dump, "Player", "PlayerMovement")["pause"].get<bool>());
  Frames(6);
  const float resumed = Game().level_time;
  EXPECT_GT(resumed, paused_at);
  // Pauses the ball alone, leaving the time scale at 1, to show that the timer also heeds the
  // ball's own pause flag. The pointer is good until the replay below, which brings a new ball.
  auto* ball = Object("Player")->GetComponent<sparkroll::PlayerMovement>();
  ball->Pause();
  Frames(6);
  EXPECT_EQ(Game().level_time, resumed) << "nor does it run while the ball is paused";
  ball->UnPause();

  Click("UI/controls/pause");
  Click("UI/finish_menu/replay");
  Frames(1);
  dump = Dump();
  EXPECT_EQ(dump["scene"], "Level_01_01");
  EXPECT_EQ(dump["time_scale"], 1.0);
  EXPECT_EQ(Game(dump)["sparksLevel"], 0);
  EXPECT_EQ(Game(dump)["level_time"], 0.0);
  // The checkpoint touched earlier must be forgotten, otherwise a replay could begin there and not
  // at the spawn.
  EXPECT_EQ(Game(dump)["checkPoint"], json({0.0, 0.0, 0.0}));
  EXPECT_EQ(Entry(dump, "Player")["position"], json({kSpawn.x, kSpawn.y, 0.0f}))
      << "replay starts at the spawn";
}

TEST_F(GameFlow, EachContinueTakesItsPriceAndReloadsTheLevel) {
  struct Case {
    const char* how;
    std::string placement;
    int before;
    int after;
    bool reloads;
  };
  // A continue costs two sparks when the total covers it (5 to 3, 2 to 0); with one spark nothing
  // is taken, yet the level still reloads. A watched video adds ten and takes nothing (3 to 13);
  // an unwatched one falls back to the spark price (3 to 1). Another placement name changes
  // neither the total nor the scene.
  const Case cases[] = {
      {"sparks", "", 5, 3, true},
      {"sparks", "", 2, 0, true},
      {"sparks", "", 1, 1, true},
      {"video watched", "ReplayFromLastPoint", 3, 13, true},
      {"video not watched", "ReplayFromLastPoint", 3, 1, true},
      {"video not watched", "ReplayFromLastPoint", 2, 0, true},
      {"video not watched", "ReplayFromLastPoint", 1, 1, true},
      {"video watched", "OtherPlacement", 3, 3, false},
      {"video not watched", "OtherPlacement", 3, 3, false},
  };
  Launch("Level_Test");
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + c.placement + " with " + std::to_string(c.before));
    SaveSystem::dataSave.sparks = c.before;
    // Taken anew in each round, because a reload in the previous round destroyed the old ball. The
    // reference turns empty when its object is gone, which is how a reload is detected below.
    engine::Ref<engine::SceneObject> ball = Object("Player");
    const std::string how = c.how;
    // Calls the manager directly, past the dialog that locks its spark button below two sparks;
    // this is how the rows with one spark can be reached.
    if (how == "sparks")
      Game().LoadLevelCheckPointUsingSparks();
    else if (how == "video watched")
      Game().AdsApproved(c.placement);
    else
      Game().AdsNotApproved(c.placement);
    Frames(1);
    EXPECT_EQ(SaveSystem::dataSave.sparks, c.after);
    EXPECT_EQ(!ball, c.reloads) << "a reload brings a new ball";
  }
}

TEST_F(GameFlow, ThePurchaseDialogOffersTheSparkPaymentFromTwoSparksOn) {
  const std::pair<int, bool> totals[] = {{1, false}, {2, true}};
  for (const auto& [total, pressable] : totals) {
    SCOPED_TRACE(total);
    Launch("Level_Test");
    Frames(2);
    PutBall(kCheckPoint);
    PutBall(kAboveSpikes, 30);
    // Has to come after Launch, which starts with a fresh record in memory, and before the click
    // that opens the dialog.
    SaveSystem::dataSave.sparks = total;
    Click("UI/finish_menu/last_check_point");
    EXPECT_EQ(Fields(Dump(), "scaffold/UI/pay_for_check_point/sp_cost", "Button")["interactable"], pressable);
  }
}

TEST_F(GameFlow, AfterAWinTheFinishMenuOffersNoContinue) {
  AddSceneCopy("Level_01_01", "Level_Test");
  Launch("Level_01_01");
  Frames(2);
  // Ten sparks would pay for a continue and a checkpoint is touched below, so the win is the one
  // thing left that can lock the button.
  SaveSystem::dataSave.sparks = 10;
  CollectSparks(3);
  PutBall(kCheckPoint);
  PutBall(kAboveExit, 20);
  const json dump = Dump();
  ASSERT_TRUE(ActiveInHierarchy(dump, kMenu + "win_text"));
  EXPECT_FALSE(Fields(dump, kMenu + "last_check_point", "Button")["interactable"].get<bool>())
      << "the level's sparks are counted: a continue would count them again";
  EXPECT_EQ(SaveSystem::dataSave.sparks, 13);
}

TEST_F(GameFlow, AContinuedRunCollectsEachSparkOnceAndCanStillEarnThreeStars) {
  AddSceneCopy("Level_01_01", "Level_Test");
  Launch("Level_01_01");
  Frames(2);
  CollectSparks(3);
  PutBall(kCheckPoint);
  PutBall(kAboveSpikes, 30);
  // Exactly the price: the total drops to zero, so whatever the file holds at the end was earned
  // in this run.
  SaveSystem::dataSave.sparks = 2;
  Click("UI/finish_menu/last_check_point");
  Click("pay_for_check_point/sp_cost");
  Frames(2);
  // Visits the places of all six sparks. Three are already counted and carried over the continue,
  // so the sum must be 3 + 3 = 6; if the first three came back, it would be 9.
  for (engine::Vec2 spark : {kSparks[0], kSparks[1], kSparks[2], engine::Vec2{5, 1.6f},
                             engine::Vec2{16, 0.8f}, engine::Vec2{18, 0.8f}})
    PutBall(spark);  // the first three were collected before the death
  EXPECT_EQ(Game().sparksLevel, 6);
  PutBall(kAboveExit, 20);
  const sparkroll::DataSave saved = SavedFile();
  EXPECT_EQ(saved.sparks, 6) << "the price paid, then the level's six sparks, each once";
  ASSERT_TRUE(saved.levelsFinished && saved.levelsFinished->Find("Level_01_01"));
  // Six of six give three stars, where three of six gave two in the win test above.
  EXPECT_EQ(*saved.levelsFinished->Find("Level_01_01"), 3);
}

TEST_F(GameFlow, WinAndDeathOutsideALevelSceneOnlyLog) {
  Launch("Menu");
  Frames(2);
  // Drops the start-up lines, so that a match below can only come from the messages sent in the
  // loop.
  engine::Log::Clear();
  for (const char* message : {"Win", "PlayerDie"}) {
    SCOPED_TRACE(message);
    Object("GameManager")->BroadcastMessage(message);
    // Inside a level either message would freeze time at scale 0; in the menu that would leave a
    // stopped scene with no finish menu to leave it.
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_TRUE(engine::Log::Contains(std::string(message) + " outside a level scene"));
  }
  EXPECT_FALSE(SaveSystem::dataSave.levelsFinished && SaveSystem::dataSave.levelsFinished->Find("Menu"));
  EXPECT_FALSE(SaveSystem::dataSave.lastWinLevelCode);
  EXPECT_TRUE(analytics.Named("level_end").empty());
  EXPECT_TRUE(analytics.Named("level_fail").empty());
}

TEST_F(GameFlow, LoadLevelByNumberOrByCodeThroughAMessage) {
  AddSceneCopy("Level_3", "Level_Test");
  Launch("Menu");
  Frames(2);
  // A number is turned into a scene name, 3 into "Level_3", while the string sent further down is
  // used as the scene name itself.
  Object("GameManager")->BroadcastMessage("LoadLevel", 3);
  Frames(1);
  EXPECT_EQ(Dump()["scene"], "Level_3");
  EXPECT_EQ(Game().current_level_code, "Level_3");
  Object("GameManager")->BroadcastMessage("LoadLevel", std::string("Menu"));
  Frames(1);
  EXPECT_EQ(Dump()["scene"], "Menu");
}

TEST_F(GameFlow, TheSparkTotalHoldsAtThe32BitLimits) {
  constexpr int kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int before, added, after;
  };
  // Sums past either end stop at the limit instead of wrapping: (kMax - 1) + 5 stays at kMax and
  // (kMin + 1) - 5 at kMin. The last row shows that zero is no floor: 3 - 5 gives -2.
  const Case cases[] = {
      {kMax, kMax, kMax}, {kMax - 1, 5, kMax}, {kMin + 1, -5, kMin}, {kMin, kMin, kMin}, {3, -5, -2}};
  AddSceneCopy("Level_01_01", "Level_Test");
  Launch("Level_01_01");
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.added);
    SaveSystem::dataSave.sparks = c.before;
    Object("UI")->BroadcastMessage("AddSparks", c.added);
    EXPECT_EQ(SavedFile().sparks, c.after);
  }
  // One below the limit, so the three sparks of the win would overshoot by two. The video reward
  // afterwards starts from the limit itself.
  SaveSystem::dataSave.sparks = kMax - 1;
  CollectSparks(3);
  PutBall(kAboveExit, 20);
  EXPECT_EQ(SavedFile().sparks, kMax) << "a win at the limit";
  Game().AdsApproved("ReplayFromLastPoint");
  EXPECT_EQ(SaveSystem::dataSave.sparks, kMax) << "a video's reward at the limit";
}

}  // namespace
