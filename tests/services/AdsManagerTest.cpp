// Rewarded videos from the request to GameManager, over the real scenes and a fake ad service: every
// way a request ends reaches exactly one of AdsApproved and AdsNotApproved, once, with the placement
// it was made for (seen in the saved total: +10 or -2, and a reload); a result the game does not know
// reaches neither. Service errors land on the finish menu's next-level label and nowhere else.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/FakeAdService.h"
#include "engine/services/LocalAdService.h"
#include "scenarios/FlowScenario.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/player/PlayerMovement.h"
#include "src/services/AdsManager.h"

namespace sparkroll {
namespace {

using engine::ShowResult;

using namespace testing_support::level_test;

class AdsFlow : public testing_support::FlowScenario {
 protected:
  void SetUp() override {
    FlowScenario::SetUp();
    AddSceneCopy("Level_01_01", "Level_Test");
  }
  void TearDown() override {
    FlowScenario::TearDown();
    AdsManager::SetGameIdSetting("4512876");
  }
  void InstallServices(engine::Runtime& runtime) override {
    auto service = std::make_unique<engine::FakeAdService>();
    ads = service.get();
    runtime.AddSystem(std::move(service));
  }
  void LaunchWith(std::optional<std::string> game_id, const std::string& scene = "Level_01_01") {
    AdsManager::SetGameIdSetting(std::move(game_id));
    Launch(scene);
    Frames(2);
  }

  engine::FakeAdService* ads = nullptr;
};

TEST_F(AdsFlow, EveryEndingReachesOneOperationOnceWithTheSamePlacement) {
  struct Case {
    const char* name;
    std::optional<std::string> game_id;
    bool ready;
    ShowResult result;
    int sparks_after;  // from 5: 15 approved once, 3 not approved once, 5 neither
  };
  const Case cases[] = {
      {"watched", "4512876", true, ShowResult::kFinished, 15},
      {"skipped", "4512876", true, ShowResult::kSkipped, 3},
      {"failed", "4512876", true, ShowResult::kFailed, 3},
      {"not ready", "4512876", false, ShowResult::kFinished, 3},
      {"never initialised", std::nullopt, true, ShowResult::kFinished, 3},
      {"a result outside the three", "4512876", true, static_cast<ShowResult>(7), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchWith(c.game_id);
    EXPECT_EQ(ads->initialize_calls, c.game_id ? 1 : 0);
    EXPECT_EQ(ads->game_id, c.game_id.value_or(""));
    EXPECT_FALSE(ads->test_mode);
    SaveSystem::dataSave.sparks = 5;
    ads->ready = c.ready;
    ads->result.reset();  // the show waits, so that what happens before ShowAds returns is visible
    engine::Ref<engine::SceneObject> ball = Object("Player");

    AdsManager::instance->ShowAds(AdsManager::REPLAY_FROM_LAST_POINT);
    const bool shown = c.ready && c.game_id;
    EXPECT_EQ(ads->shown,
              shown ? std::vector<std::string>{"ReplayFromLastPoint"} : std::vector<std::string>{});
    if (shown) {
      EXPECT_EQ(SaveSystem::dataSave.sparks, 5) << "nothing until the ad ends";
      ads->Finish(c.result);
    }
    EXPECT_EQ(SaveSystem::dataSave.sparks, c.sparks_after) << "reported before the ad's end returns";
    Frames(2);
    EXPECT_EQ(SaveSystem::dataSave.sparks, c.sparks_after) << "and only once";
    EXPECT_EQ(!ball, c.sparks_after != 5) << "a report reloads the level";
  }
}

TEST_F(AdsFlow, TheDialogsVideoButtonContinuesAtTheCheckpointAfterAWatchedVideo) {
  LaunchWith("4512876");
  PutBall(kCheckPoint);
  PutBall(kAboveSpikes, 30);
  SaveSystem::dataSave.sparks = 0;
  Click("UI/finish_menu/last_check_point");
  Click("pay_for_check_point/video");
  Frames(1);
  EXPECT_EQ(ads->shown, std::vector<std::string>{"ReplayFromLastPoint"});
  EXPECT_EQ(SaveSystem::dataSave.sparks, 10);
  const auto dump = Dump();
  EXPECT_EQ(dump["time_scale"], 1.0);
  EXPECT_EQ(Entry(dump, "Player")["position"], nlohmann::json({2.0, 3.0, 0.0}))
      << "3 units above the checkpoint";
}

TEST_F(AdsFlow, ABoundLoadLastCheckPointCarriesTheBallsJumpsOverTheVideoContinue) {
  LaunchWith("4512876");
  auto* ball = Object("Player")->GetComponent<PlayerMovement>();
  ball->jumps_max = 3;
  ball->jumps_left = 2;
  Object("GameManager")->BroadcastMessage("LoadLastCheckPoint");
  EXPECT_EQ(ads->shown, std::vector<std::string>{"ReplayFromLastPoint"});
  Frames(2);
  ball = Object("Player")->GetComponent<PlayerMovement>();
  EXPECT_EQ(ball->jumps_max, 3);
  EXPECT_EQ(ball->jumps_left, 2);
}

TEST_F(AdsFlow, AServiceErrorLandsOnTheNextLevelLabelAndChangesNothingOutsideALevel) {
  LaunchWith("4512876");
  Game().Pause();  // the finish menu is up
  ads->RaiseError("No fill for placement ReplayFromLastPoint");
  EXPECT_EQ(Entry(Dump(), "scaffold/UI/finish_menu/next/Text")["components"]["Text"]["text"],
            "No fill for placement ReplayFromLastPoint");

  LaunchWith("4512876", "Menu");
  const auto before = Dump();
  ads->RaiseError("No fill for placement ReplayFromLastPoint");
  EXPECT_EQ(Dump(), before);
}

TEST_F(AdsFlow, TheLoaderMakesOneAdsManagerThatListensOnce) {
  LaunchWith("4512876", "Start");
  Game().LoadLevel(std::string("Level_01_01"));
  Frames(3);
  const auto dump = Dump();
  EXPECT_EQ(CountNamed(dump, "AdsManager"), 1);
  EXPECT_TRUE(Entry(dump, "AdsManager")["persistent"].get<bool>());
  EXPECT_EQ(ads->initialize_calls, 1);
}

// The local service's card over the real level: leaving the dead level for a fresh attempt (the
// restart key) takes the card and its request away, so nothing is paid, charged or reloaded later.
class AdCardFlow : public testing_support::FlowScenario {
 protected:
  void InstallServices(engine::Runtime& runtime) override {
    auto service = std::make_unique<engine::LocalAdService>();
    ads = service.get();
    runtime.AddSystem(std::move(service));
  }
  int Cards() {
    const auto dump = Dump();
    int count = 0;
    for (const auto& object : dump["objects"]) count += object["components"].contains("AdCard");
    return count;
  }

  engine::LocalAdService* ads = nullptr;
};

TEST_F(AdCardFlow, ACardNeverSitsOverPlay) {
  AddSceneCopy("Level_01_01", "Level_Test");
  AdsManager::SetGameIdSetting("4512876");
  Launch("Level_01_01");
  Frames(2);
  PutBall(kCheckPoint);
  PutBall(kAboveSpikes, 30);
  SaveSystem::dataSave.sparks = 5;
  Click("UI/finish_menu/last_check_point");
  Click("pay_for_check_point/video");
  Frames(1);
  ASSERT_EQ(Cards(), 1);

  rt().GetInput().SetKey(engine::Key::kR, true);
  Frames(1);
  rt().GetInput().SetKey(engine::Key::kR, false);
  Frames(2);
  EXPECT_EQ(Dump()["time_scale"], 1.0) << "a fresh attempt runs";
  EXPECT_EQ(Cards(), 0) << "the card went with the level it was asked in";
  engine::Ref<engine::SceneObject> ball = Object("Player");
  Frames(6 * 60);  // longer than the card would have counted down
  EXPECT_TRUE(ball) << "no reload came later";
  EXPECT_EQ(SaveSystem::dataSave.sparks, 5) << "no reward and no price";
}

}  // namespace
}  // namespace sparkroll
