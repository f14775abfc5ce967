// The second half of world 1 played by the autopilot: each level is finished with every spark, its
// secret area found on the way, and again after a death past the first checkpoint, continuing from it.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/LevelRun.h"

namespace {

struct LevelCase {
  const char* code;
  double seconds;  // game-time limit for one run, the death, the finish menu and the continue included
};

constexpr LevelCase kLevels[] = {
    {"Level_01_05", 110}, {"Level_01_06", 110}, {"Level_01_07_pre1", 110},
    {"Level_01_07", 110}, {"Level_01_08", 110},
};

}  // namespace

TEST(Levels_lv1b, TheAutopilotFinishesEachLevelWithEverySparkAndAlsoAfterADeath) {
  for (const LevelCase& level : kLevels) {
    for (bool die_once : {false, true}) {
      SCOPED_TRACE(std::string(level.code) +
                   (die_once ? ", dies once after the checkpoint" : ", straight run"));
      const auto run = testing_support::PlayLevelWithAutopilot(level.code, level.seconds, die_once);
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(run.won) << run.log;
      if (!die_once) {
        EXPECT_EQ(run.stars, 3) << run.log;
        EXPECT_TRUE(run.secret_found) << "the route passes the level's secret area";
      }
      EXPECT_GT(run.won_at, 0);
      EXPECT_EQ(run.log.find("autopilot: no waypoint reached"), std::string::npos) << run.log;
      if (die_once) {
        EXPECT_NE(run.log.find("level_fail"), std::string::npos) << "the run died once";
      }
    }
  }
}
