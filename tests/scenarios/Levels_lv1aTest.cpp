// The opening levels of world 1 played by the autopilot: each must be finished with every spark in
// time, and one with a kill zone must also be finished after a death and a continue from its
// checkpoint. Level_01_01 has nothing that kills, so it has no death run.
#include <gtest/gtest.h>

#include "scenarios/LevelRun.h"

namespace {

struct OpeningLevel {
  const char* code;
  double seconds;  // game time the autopilot gets for a straight run
  bool can_die;
};

constexpr OpeningLevel kLevels[] = {
    {"Level_01_01", 30, false},
    {"Level_01_02", 40, true},
    {"Level_01_03", 40, true},
    {"Level_01_04", 40, true},
};

}  // namespace

TEST(WorldOneOpening, TheAutopilotFinishesEachLevelWithAllSparksAndAfterADeathFromTheCheckpoint) {
  for (const OpeningLevel& level : kLevels) {
    SCOPED_TRACE(level.code);
    const auto run = testing_support::PlayLevelWithAutopilot(level.code, level.seconds);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.won) << run.log;
    EXPECT_EQ(run.stars, 3);
    EXPECT_GT(run.won_at, 0);
    EXPECT_EQ(run.log.find("autopilot: no waypoint reached"), std::string::npos);
    if (!level.can_die) continue;
    const auto continued = testing_support::PlayLevelWithAutopilot(level.code, level.seconds * 2, true);
    EXPECT_TRUE(continued.won) << continued.log;
    EXPECT_NE(continued.log.find("level_fail"), std::string::npos) << "the run died once";
  }
}
