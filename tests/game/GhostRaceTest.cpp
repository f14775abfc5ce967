// The race against a level's kept best run: the ghost rolls the run's path by the attempt's time, a new
// checkpoint shows the split against the run's, and there is no ghost with the setting off or for a run
// this build would not replay the same.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/files/SafeFile.h"
#include "engine/ui/Text.h"
#include "scenarios/FlowScenario.h"
#include "src/game/GameManager.h"
#include "src/game/GhostRace.h"
#include "src/game/RunFile.h"
#include "src/settings/SettingsStore.h"

namespace {

using namespace testing_support;

const char* kLevel = "Level_Test";
// The best run reached the checkpoint after one second.
constexpr float kBestSplit = 1;

class GhostRaceTest : public FlowScenario {
 protected:
  /// Keeps a best run of the test level in the data folder: its ghost rolls from the spawn to x = 0 in
  /// two seconds. `identity` empty: this build's.
  void KeepBestRun(std::string identity = "") {
    Launch(kLevel);  // the runtime that knows the assets the identity is made of
    best_.level = kLevel;
    best_.identity =
        identity.empty() ? sparkroll::BuildIdentity(rt().Options().assets_dir, kLevel) : identity;
    best_.splits = {kBestSplit};
    best_.path = {{0, level_test::kSpawn}, {2, {0, level_test::kSpawn.y}}};
    const engine::Status written =
        engine::ReplaceFile(sparkroll::BestRunPath(DataDir(), kLevel), sparkroll::EncodeRun(best_));
    ASSERT_TRUE(written) << written.error();
  }
  void SetGhost(bool on) {
    sparkroll::GameSettings settings = sparkroll::SettingsStore::Current();
    settings.ghost = on;
    sparkroll::SettingsStore::Change(settings);
  }

  sparkroll::RecordedRun best_;
};

TEST_F(GhostRaceTest, TheGhostRollsTheBestRunByTheAttemptsTimeAndACheckpointShowsTheSplit) {
  KeepBestRun();
  Launch(kLevel);
  Frames(60);
  engine::SceneObject* ghost = Object("ghost");
  ASSERT_NE(ghost, nullptr);
  const float expected_x = sparkroll::PathPosition(best_.path, Game().attempt_time).x;
  EXPECT_GT(expected_x, level_test::kSpawn.x + 1) << "a second in, the run has rolled on";
  EXPECT_NEAR(ghost->Position().x, expected_x, 0.1f);

  PutBall(level_test::kCheckPoint);
  auto* split = Object("UI/timer/split")->GetComponent<engine::Text>();
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->text.substr(0, 1), "+") << "reached later than the best run: " << split->text;
}

TEST_F(GhostRaceTest, ASplitIsSignedAheadOrBehindInTheTimerFormat) {
  EXPECT_EQ(sparkroll::GhostRace::SplitText(-0.5f), "-0.500");
  EXPECT_EQ(sparkroll::GhostRace::SplitText(1.25f), "+1.250");
  EXPECT_EQ(sparkroll::GhostRace::SplitText(65.5f), "+1:5.500");
}

TEST_F(GhostRaceTest, NoGhostWithTheSettingOffOrForARunOfAnotherBuild) {
  KeepBestRun();
  SetGhost(false);
  Launch(kLevel);
  Frames(2);
  EXPECT_EQ(engine::Find("ghost"), nullptr) << "the setting is off";

  SetGhost(true);
  KeepBestRun("0000000000000000");
  Launch(kLevel);
  Frames(2);
  EXPECT_EQ(engine::Find("ghost"), nullptr) << "the kept run is another build's";
}

}  // namespace
