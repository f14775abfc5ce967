// The opening levels of world 1 played by the autopilot: each must be finished with every spark in
// time, and one with a kill zone must also be finished after a death and a continue from its
// checkpoint.
#include <gtest/gtest.h>

#include "scenarios/LevelRun.h"

namespace {

struct OpeningLevel {
  const char* code;
  double seconds;  // game time the autopilot gets for a straight run
  bool can_die;
};

constexpr OpeningLevel kLevels[] = {
    {"Level_01_01", 75, true},
    {"Level_01_02", 75, true},
    {"Level_01_03", 75, true},
    {"Level_01_04", 75, true},
};

}  // namespace

TEST(WorldOneOpening, TheAutopilotFinishesEachLevelWithAllSparksAndAfterADeathFromTheCheckpoint) {
  for (const OpeningLevel& level : kLevels) {
    SCOPED_TRACE(level.code);
    const auto run = testing_support::PlayLevelWithAutopilot(level.code, level.seconds);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.won) << run.log;
    EXPECT_EQ(run.stars, 3);
    EXPECT_TRUE(run.secret_found) << "the route passes the level's secret area";
    EXPECT_GT(run.won_at, 0);
    EXPECT_EQ(run.log.find("autopilot: no waypoint reached"), std::string::npos);
    if (!level.can_die) continue;
    const auto continued = testing_support::PlayLevelWithAutopilot(level.code, level.seconds * 2, true);
    EXPECT_TRUE(continued.won) << continued.log;
    EXPECT_NE(continued.log.find("level_fail"), std::string::npos) << "the run died once";
  }
}
