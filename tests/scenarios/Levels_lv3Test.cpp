// The "Spinning Hall" levels played by the autopilot: each finishes in time with every spark, and a
// run that dies once after the first checkpoint continues from it and still finishes.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/LevelRun.h"

namespace {

struct HallLevel {
  const char* code;
  double seconds;  // game time for a run; about twice what the autopilot needs (50–70 s)
};

constexpr HallLevel kHallLevels[] = {
    {"Level_1", 105}, {"Level_2", 110}, {"Level_3", 125}, {"Level_4", 105}, {"Level_5", 130},
};

// The log up to the level's win: after it the autopilot plays on into the next level.
std::string OwnLog(const std::string& log) {
  return log.substr(0, log.find("\"level_complete\""));
}

}  // namespace

TEST(SpinningHallLevels, TheAutopilotFinishesEachWithEverySparkAndAgainAfterADeath) {
  for (const HallLevel& level : kHallLevels) {
    for (bool die_once : {false, true}) {
      SCOPED_TRACE(std::string(level.code) +
                   (die_once ? ", dies once after the checkpoint" : ", straight run"));
      const auto run = testing_support::PlayLevelWithAutopilot(level.code, level.seconds, die_once);
      const std::string own = OwnLog(run.log);
      EXPECT_EQ(run.status, 0);
      ASSERT_TRUE(run.won) << run.log;
      EXPECT_GT(run.won_at, 0);
      EXPECT_LT(run.won_at, level.seconds);
      EXPECT_EQ(own.find("autopilot: no waypoint reached"), std::string::npos) << "the route got stuck\n"
                                                                               << own;
      if (die_once) {
        EXPECT_NE(own.find("level_fail"), std::string::npos) << "the run died once";
      } else {
        // Sparks taken before a death come back with the reload, so only the straight run rates 3.
        EXPECT_EQ(run.stars, 3);
        EXPECT_TRUE(run.secret_found) << "the route passes the level's secret";
        EXPECT_GE(run.won_at, 40) << "a level takes the autopilot 40 s or more";
        EXPECT_EQ(own.find("level_fail"), std::string::npos) << "a straight run never dies";
      }
    }
  }
}
