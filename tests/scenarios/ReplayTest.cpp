// Recorded runs: the file keeps what it was given, a level recorded by the autopilot replays to the
// same finish (from --replay and from the records view's watch button), and a run of another build is
// refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/files/SafeFile.h"
#include "src/game/RunFile.h"
#include "src/ui/InLevelDisplay.h"
#include "support/EngineFixture.h"

namespace {

using sparkroll::RecordedRun;
using testing_support::TempDir;

// The two streams are kept apart because the tests look for the replay's result line in out and
// for the refusal message in err. The initial status of -1 is not an exit code a process can
// return, so it matches none of the expected values.
struct Command {
  int status = -1;
  std::string out, err;
};

// Runs the game through the shell and waits for it, so both output files are complete when they
// are read back. The files have fixed names inside dir, so each call on the same directory
// overwrites those of the call before; the caller has to use the returned Command, not the files.
Command RunGame(const TempDir& dir, const std::string& args) {
  const std::string cmd = std::string(SPARKROLL_BIN) + " --headless --assets " + SPARKROLL_ASSETS_DIR + " " +
                          args + " > " + dir.Str() + "/out.txt 2> " + dir.Str() + "/err.txt";
  Command c;
  const int raw = std::system(cmd.c_str());
  // WEXITSTATUS means something only after a normal exit, so any other ending is reported as -1.
  c.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream out(dir.Str() + "/out.txt"), err(dir.Str() + "/err.txt");
  c.out.assign(std::istreambuf_iterator<char>(out), {});
  c.err.assign(std::istreambuf_iterator<char>(err), {});
  return c;
}

TEST(RunFile, KeepsEveryFrameBitForBitAndRefusesDamage) {
  RecordedRun run;
  run.level = "Level_1";
  run.identity = "0123456789abcdef";
  run.width = 1280, run.height = 720;
  run.finish_time = 53.25f, run.sparks = 56;
  run.splits = {12.5f, 30.25f};
  // The frames vary on purpose: two different frame times, one frame without pointer events and
  // one with a down and an up of the same pointer. They are compared with == below, so a single
  // rounded float fails the test.
  run.frames = {
      {1 / 60.0f, 0, false, {}},
      {1 / 60.0f, 0.05f, true, {}},
      {0.0171f,
       0.05f,
       true,
       {{3, engine::PointerPhase::kDown, {100.5f, 640}}, {3, engine::PointerPhase::kUp, {101, 641}}}},
      {0.0171f, -1, false, {}}};
  run.path = {{0, {-8, 1}}, {0.067f, {-7.25f, 1.5f}}, {0.133f, {-700.5f, -3}}};
  const std::vector<uint8_t> bytes = sparkroll::EncodeRun(run);
  auto back = sparkroll::DecodeRun(bytes, "run");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->level, run.level);
  EXPECT_EQ(back->identity, run.identity);
  EXPECT_EQ(back->frames, run.frames);
  EXPECT_EQ(back->splits, run.splits);
  EXPECT_EQ(back->finish_time, run.finish_time);
  ASSERT_EQ(back->path.size(), run.path.size());
  // Unlike the frames, the path may be rounded in the file: times to within 0.001 s and
  // coordinates to within 1/256 of a unit. The far point at x = -700.5 checks that a large
  // negative coordinate survives as well.
  for (size_t i = 0; i < run.path.size(); ++i) {
    EXPECT_NEAR(back->path[i].time, run.path[i].time, 0.001);
    EXPECT_NEAR(back->path[i].at.x, run.path[i].at.x, 1 / 256.0);
    EXPECT_NEAR(back->path[i].at.y, run.path[i].at.y, 1 / 256.0);
  }

  // The cuts leave 3 bytes, half of the file, and all but the last byte. The last one matters
  // most: a run that lacks one byte must be refused, not decoded as a shorter run. The error has
  // to carry the name passed to DecodeRun, so a message can tell which file is damaged.
  for (size_t cut : {size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
    auto damaged = sparkroll::DecodeRun(std::span(bytes).first(cut), "cut.run");
    ASSERT_FALSE(damaged) << "cut at " << cut;
    EXPECT_NE(damaged.error().find("cut.run"), std::string::npos);
  }
}

TEST(RunFile, TheBuildIdentityFollowsTheLevelsMapFile) {
  TempDir assets;
  assets.Write("scenes/Level_X.json", R"({"objects": [{"map": "levels/Level_X.tmj"}]})");
  assets.Write("levels/Level_X.tmj", R"({"layers": []})");
  const std::string before = sparkroll::BuildIdentity(assets.Str(), "Level_X");
  EXPECT_EQ(sparkroll::BuildIdentity(assets.Str(), "Level_X"), before);
  // Only the map changes here; the scene file that names it stays the same. The identity therefore
  // has to follow the scene's "map" entry to the other file. The equal result just above shows
  // that it does not vary from call to call.
  assets.Write("levels/Level_X.tmj", R"({"layers": [1]})");
  EXPECT_NE(sparkroll::BuildIdentity(assets.Str(), "Level_X"), before);
}

TEST(Replays, ARecordedRunReplaysToTheSameFinishAndAnotherBuildsRunIsRefused) {
  // Runs recorded at other frame times than the replay's default 1/60 s: the replay must force them.
  const struct {
    const char* level;
    const char* frame_dt;
  } cases[] = {
      {"Level_Test", "0.0166667"}, {"Level_1", "0.0173"}, {"Level_01_03", "0.0151"}, {"Level_2", "0.02"}};
  for (const auto& [level, frame_dt] : cases) {
    SCOPED_TRACE(level);
    TempDir dir;
    const std::string data = dir.Str() + "/files";
    // The frame limit must leave time to finish at each step: 6000 frames are 90.6 s of game time
    // at 0.0151 and 120 s at 0.02.
    const Command played = RunGame(dir, std::string("--autopilot --frames 6000 --frame-dt ") + frame_dt +
                                            " --scene " + level + " --data-dir " + data);
    ASSERT_EQ(played.status, 0) << played.err;
    std::ifstream records_file(data + "/records.json");
    // The parsed value is a temporary that is not const, so looking up a level that has no record
    // gives null instead of failing, and the is_object check below reports it.
    const auto record = nlohmann::json::parse(records_file, nullptr, false)["levels"][level];
    ASSERT_TRUE(record.is_object()) << "the autopilot finished the level";
    const std::string best = sparkroll::BestRunPath(data, level);

    // The replay gets a data directory of its own, so the records and the best run under data stay
    // as the recording left them for the steps below.
    const Command replayed = RunGame(dir, "--replay " + best + " --data-dir " + dir.Str() + "/other");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    // The expected line is built from the saved record with the level display's own formatter, so
    // the time is compared as the player sees it. The exact float is checked further down against
    // the run file.
    const std::string time = sparkroll::InLevelDisplay::TimerText(record["best_time"].get<float>());
    const std::string sparks = std::to_string(record["most_sparks"].get<int>());
    EXPECT_NE(replayed.out.find(std::string("replay of ") + level + ": finished in " + time + " with " +
                                sparks + " sparks"),
              std::string::npos)
        << replayed.out;

    if (std::string(level) == "Level_01_03") {
      // The records view's watch button plays the same run back, through the menu's level loading.
      dir.Write("watch.txt",
                "1.0 click play_levels\n2.0 click UI/m_worlds/Scroll View/Viewport/Content/world\n"
                "3.0 click UI/m_levels/levels_list/Scroll View/Viewport/Content/level_item/record/watch\n");
      // This run uses the data directory of the recording, since the watch button belongs to a
      // record in the level list.
      const Command watched =
          RunGame(dir, "--scene Menu --frames 6000 --script " + dir.Str() + "/watch.txt --data-dir " + data);
      EXPECT_NE(watched.out.find(std::string("replay of ") + level + ": finished in " + time + " with " +
                                 sparks + " sparks"),
                std::string::npos)
          << watched.out << watched.err;
    }

    auto bytes = engine::ReadFile(best, 1 << 20);
    ASSERT_TRUE(bytes);
    auto run = sparkroll::DecodeRun(*bytes, best);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->finish_time, record["best_time"].get<float>());
    // Only the identity is replaced and the run is encoded again, so the file still decodes. The
    // refusal below must then come from the identity and not from damage.
    run->identity = "0000000000000000";
    ASSERT_TRUE(engine::ReplaceFile(best, sparkroll::EncodeRun(*run)));
    const Command refused = RunGame(dir, "--replay " + best + " --data-dir " + dir.Str() + "/other");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("recorded by another build of the game or another version of"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out.find("replay of"), std::string::npos) << "nothing was replayed";
  }
}

}  // namespace
