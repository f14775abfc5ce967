// The test level played by the autopilot, plainly and with a death and a continue: the same runs
// every real level's test makes.
#include <gtest/gtest.h>

#include "scenarios/LevelRun.h"

TEST(LevelRuns, TheAutopilotFinishesTheTestLevelWithEverySparkAndAlsoAfterADeath) {
  for (bool die_once : {false, true}) {
    SCOPED_TRACE(die_once ? "dies once after the checkpoint" : "straight run");
    const auto run = testing_support::PlayLevelWithAutopilot("Level_Test", 90, die_once);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.won) << run.log;
    // Sparks collected before the death stay collected after the continue: the continued run can
    // still take all three.
    EXPECT_EQ(run.stars, 3);
    EXPECT_GT(run.won_at, 0);
    EXPECT_EQ(run.log.find("autopilot: no waypoint reached") == std::string::npos, true);
    if (die_once) {
      EXPECT_NE(run.log.find("level_fail"), std::string::npos) << "the run died once";
    }
  }
}
