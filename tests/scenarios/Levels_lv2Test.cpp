// The "Something New" levels played by the autopilot: each must be finished with every spark inside
// its time limit, and again after dying on purpose past the first checkpoint.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/LevelRun.h"

namespace {

struct World2Level {
  const char* code;
  double limit_seconds;  // game time; about twice what the autopilot needs (50–70 s)
};

constexpr World2Level kWorld2Levels[] = {
    {"Level_02_01_pre1", 110},
    {"Level_02_01", 125},
    {"Level_02_02", 135},
};

}  // namespace

TEST(Levels_lv2, TheAutopilotFinishesEachLevelWithEverySparkAndAgainAfterADeath) {
  for (const auto& level : kWorld2Levels) {
    for (bool die_once : {false, true}) {
      SCOPED_TRACE(std::string(level.code) +
                   (die_once ? ", dies once after the checkpoint" : ", straight run"));
      const auto run = testing_support::PlayLevelWithAutopilot(level.code, level.limit_seconds, die_once);
      EXPECT_EQ(run.status, 0);
      ASSERT_TRUE(run.won) << run.log;
      EXPECT_GT(run.won_at, 0);
      EXPECT_LT(run.won_at, level.limit_seconds);
      EXPECT_EQ(run.log.find("autopilot: no waypoint reached"), std::string::npos) << run.log;
      if (die_once) {
        EXPECT_NE(run.log.find("level_fail"), std::string::npos) << "the run died once";
      } else {
        EXPECT_EQ(run.stars, 3);
        EXPECT_TRUE(run.secret_found) << "the route passes the level's secret";
        EXPECT_GE(run.won_at, 40) << "a level takes the autopilot 40 s or more";
        EXPECT_EQ(run.log.find("level_fail"), std::string::npos) << "a straight run never dies";
      }
    }
  }
}
