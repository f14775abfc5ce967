// The stand-in first level that the intro leads into is a level the autopilot can finish, plainly and
// after a death and a continue.
#include <gtest/gtest.h>

#include "scenarios/LevelRun.h"

TEST(FirstLevelRun, TheAutopilotFinishesTheStandInFirstLevelAlsoAfterADeath) {
  for (bool die_once : {false, true}) {
    SCOPED_TRACE(die_once ? "dies once after the checkpoint" : "straight run");
    const auto run = testing_support::PlayLevelWithAutopilot("Level_01_01", 60, die_once);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.won) << run.log;
    if (!die_once) {
      EXPECT_EQ(run.stars, 3) << "every spark is on the route";
    } else {
      EXPECT_NE(run.log.find("level_fail"), std::string::npos) << "the run died once";
    }
  }
}
