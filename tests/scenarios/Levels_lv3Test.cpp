// The "Spinning Hall" levels played by the autopilot: each finishes in time with every spark, and a
// run that dies once after the first checkpoint continues from it and still finishes.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/LevelRun.h"

namespace {

struct HallLevel {
  const char* code;
  double seconds;  // game time the straight run must finish in
};

constexpr HallLevel kHallLevels[] = {
    {"Level_1", 40},
    {"Level_2", 45},
    {"Level_3", 45},
    {"Level_4", 45},
};

}  // namespace

TEST(SpinningHallLevels, TheAutopilotFinishesEachWithEverySparkAndAgainAfterADeath) {
  for (const HallLevel& level : kHallLevels) {
    for (bool die_once : {false, true}) {
      SCOPED_TRACE(std::string(level.code) + (die_once ? ", dies once after the checkpoint" : ", straight run"));
      const auto run = testing_support::PlayLevelWithAutopilot(level.code, die_once ? level.seconds * 2 : level.seconds, die_once);
      EXPECT_EQ(run.status, 0);
      ASSERT_TRUE(run.won) << run.log;
      EXPECT_GT(run.won_at, 0);
      EXPECT_LE(run.won_at, die_once ? level.seconds * 2 : level.seconds);
      EXPECT_EQ(run.log.find("autopilot: no waypoint reached"), std::string::npos) << "the route got stuck";
      if (die_once) {
        EXPECT_NE(run.log.find("level_fail"), std::string::npos) << "the run died once";
      } else {
        // Sparks taken before a death come back with the reload, so only the straight run rates 3.
        EXPECT_EQ(run.stars, 3);
      }
    }
  }
}
