// The Sandbox scene driven headless by its script: the ball clears the step, jumps the gap, climbs
// the slope onto the plateau with the keyboard, then comes back on the on-screen buttons and leaves
// the plateau with a two-button jump. Tree dumps taken along the way show where it was. And the same
// scene started with a settings file from an earlier run that rebound the keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/EngineFixture.h"

namespace {

struct BallState {
  float x = 0, y = 0;
  bool on_ground = false;
  int jumps_left = -1;
};

BallState ReadBall(const std::string& dump_path) {
  std::ifstream in(dump_path);
  const auto tree = nlohmann::json::parse(in, nullptr, false);
  BallState s;
  if (!tree.is_object()) {
    ADD_FAILURE() << "no tree dump at " << dump_path;
    return s;
  }
  for (const auto& o : tree["objects"])
    if (o["path"] == "Player") {
      s.x = o["position"][0].get<float>();
      s.y = o["position"][1].get<float>();
      s.on_ground = o["components"]["PlayerMovement"]["on_ground"].get<bool>();
      s.jumps_left = o["components"]["PlayerMovement"]["jumps_left"].get<int>();
    }
  return s;
}

TEST(SandboxScene, TheScriptedRunCrossesEveryFeatureOnBothInputPaths) {
  testing_support::TempDir dir;
  std::ifstream drive(std::string(SPARKROLL_TEST_FIXTURES) + "/sandbox/drive.txt");
  ASSERT_TRUE(drive) << "the drive script";
  std::stringstream script;
  script << drive.rdbuf();
  const double stops[] = {2.5, 4.25, 6.75, 8.75};
  for (double t : stops) script << t << " dump-tree " << dir.Str() << "/at" << t << ".json\n";
  dir.Write("drive.txt", script.str());

  const std::string cmd = std::string(SPARKROLL_BIN) + " --headless --assets " + SPARKROLL_ASSETS_DIR +
                          " --data-dir " + dir.Str() + "/data --scene Sandbox --script " + dir.Str() +
                          "/drive.txt --dump-tree " + dir.Str() + "/end.json >" + dir.Str() + "/log.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  const float kRestY = 1.5f;  // centre of the ball resting on ground whose top is at 1
  const BallState on_step = ReadBall(dir.Str() + "/at2.5.json");
  EXPECT_TRUE(on_step.on_ground);
  EXPECT_NEAR(on_step.y, kRestY, 0.05f) << "jumped up the step";
  EXPECT_GT(on_step.x, 8);
  EXPECT_LT(on_step.x, 20);

  const BallState past_gap = ReadBall(dir.Str() + "/at4.25.json");
  EXPECT_TRUE(past_gap.on_ground);
  EXPECT_NEAR(past_gap.y, kRestY, 0.05f) << "on the far side, not in the pit";
  EXPECT_GT(past_gap.x, 23);

  const BallState plateau = ReadBall(dir.Str() + "/at6.75.json");
  EXPECT_TRUE(plateau.on_ground);
  EXPECT_GT(plateau.x, 46) << "rolled up the slope";
  EXPECT_NEAR(plateau.y, 5.125f, 0.05f);

  const BallState gesture = ReadBall(dir.Str() + "/at8.75.json");
  EXPECT_FALSE(gesture.on_ground);
  EXPECT_EQ(gesture.jumps_left, 0) << "the two-button jump spent the jump";
  EXPECT_GT(gesture.y, 6);
  EXPECT_LT(gesture.x, plateau.x) << "heading back left on the on-screen button";

  const BallState end = ReadBall(dir.Str() + "/end.json");
  EXPECT_TRUE(end.on_ground);
  EXPECT_EQ(end.jumps_left, 1) << "refilled on landing";
  EXPECT_LT(end.x, 40);
}

// A settings file that moved Right to L and Jump to K: the script's key lines (fed to Input as the
// window's keyboard is) steer the real ball with the new keys, and the old ones do nothing.
TEST(SandboxScene, ReboundKeysFromTheSettingsFileSteerTheBallAndTheOldOnesNoLonger) {
  testing_support::TempDir dir;
  dir.Write("data/settings.json", R"({"bindings": {"Right": {"keys": ["L", null], "pad": "DpadRight"},
                                                    "Jump": {"keys": ["K", null], "pad": "South"}}})");
  const std::string d = dir.Str();
  const auto dump = [&d](const char* at, const char* name) {
    return std::string(at) + " dump-tree " + d + "/" + name + ".json\n";
  };
  dir.Write("drive.txt", "0.2 key down Right\n0.4 key down Space\n0.5 key up Space\n1.2 key up Right\n" +
                             dump("1.2", "old") + "1.3 key down L\n" + dump("2.3", "new") +
                             "2.4 key down K\n" + dump("2.5", "jump") + "2.6 quit\n");
  const std::string cmd = std::string(SPARKROLL_BIN) + " --headless --assets " + SPARKROLL_ASSETS_DIR +
                          " --data-dir " + d + "/data --scene Sandbox --script " + d + "/drive.txt >" + d +
                          "/log.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  const BallState old_keys = ReadBall(d + "/old.json");
  EXPECT_NEAR(old_keys.x, 0, 0.3f) << "the Right arrow and Space are nobody's now";
  EXPECT_TRUE(old_keys.on_ground);
  const BallState new_keys = ReadBall(d + "/new.json");
  EXPECT_GT(new_keys.x, old_keys.x + 2) << "L rolls the ball to the right";
  const BallState jumped = ReadBall(d + "/jump.json");
  EXPECT_FALSE(jumped.on_ground) << "K jumps";
  EXPECT_GT(jumped.y, new_keys.y + 0.3f);
}

}  // namespace
