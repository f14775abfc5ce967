// The headless harness as a tool user meets it: the command line, scripts, the tree dump, and runs
// that repeat exactly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/EngineFixture.h"

namespace {

// Runs the built game as a child process and judges it from outside, by its exit status, its
// console text and the JSON files it leaves. RunGame covers the plain runs; the signal and pipe
// test writes its own shell commands, because it needs a process in the background. Files go to
// temporary folders that vanish with their test, so results must be read before that. Most runs
// use a small fixture asset folder with a scene named Bounce; the log and signal tests play the
// game's own scenes.
std::string Fixture() {
  return std::string(SPARKROLL_TEST_FIXTURES) + "/harness";
}

// The status is the exit code, or -1 if the command did not end by a normal exit. The output holds
// standard output and standard error together.
struct RunResult {
  int status;
  std::string output;
};

// The arguments reach the shell unquoted, which lets a case pass an empty argument as '' but means
// that paths in them must not contain spaces. The log is read into the result before the temporary
// folder is removed on return.
RunResult RunGame(const std::string& args) {
  testing_support::TempDir out;
  const std::string log = out.Str() + "/log.txt";
  const std::string cmd = std::string(SPARKROLL_BIN) + " " + args + " >" + log + " 2>&1";
  const int raw = std::system(cmd.c_str());
  std::ifstream in(log);
  std::stringstream ss;
  ss << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

// Parsing runs without exceptions: a missing or broken file gives a discarded value, for which
// is_object() is false. Callers can therefore test for that and fail with a message.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(Harness, CommandLineErrorsAreClearAndExitWithTwo) {
  testing_support::TempDir dir;
  dir.Write("bad.txt", "0.5 key down Right\n1.0 key sideways Right\n");
  dir.Write("good.txt", "# comment\n0.1 key down Right\n\n0.2 quit\n");
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  // Status 2 stands for a bad command line or script, 1 for a scene that cannot be loaded, 0 for
  // success. The number rows probe the edges: a value too long for 64 bits, one just above a
  // billion, a negative one, an empty one, and 1e-300, which is above zero as a double but too
  // small for a float. The last row gives no frame count; its script's quit ends the run.
  const Case cases[] = {
      {"--frobnicate", 2, "unknown option '--frobnicate'"},
      {"--frames", 2, "--frames needs"},
      {"--frames -3", 2, "--frames needs"},
      {"--frames 99999999999999999999", 2, "--frames needs"},
      {"--frames 1000000001", 2, "--frames needs"},
      {"--frames ''", 2, "--frames needs"},
      {"--frame-dt 1e-300", 2, "--frame-dt needs"},
      {"--frame-dt 0", 2, "--frame-dt needs"},
      {"--frame-dt nan", 2, "--frame-dt needs"},
      {"--headless --assets " + Fixture() + " --script " + dir.Str(), 2, "it is a directory"},
      {"--size 12", 2, "--size needs"},
      {"--headless --assets " + Fixture() + " --script " + dir.Str() + "/bad.txt", 2, "script line 2"},
      {"--headless --assets " + Fixture() + " --script " + dir.Str() + "/missing.txt", 2,
       "cannot read the script"},
      {"--help", 0, "usage: sparkroll"},
      {"--version", 0, "sparkroll "},
      {"--headless --assets " + Fixture() + " --scene Nope --frames 1", 1, "cannot load the scene 'Nope'"},
      {"--headless --assets " + Fixture() + " --data-dir " + dir.Str() + " --script " + dir.Str() +
           "/good.txt",
       0, ""},
  };
  for (const auto& c : cases) {
    auto r = RunGame(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}

// Every line the game prints names the game; analytics events are details, --quiet keeps to problems.
TEST(Harness, TheLogFlagsChooseWhichOfTheGamesLinesReachTheConsole) {
  testing_support::TempDir dir;
  const struct {
    const char* flag;
    bool infos, analytics;
  } cases[] = {{"", true, false}, {"--verbose", true, true}, {"--quiet", false, false}};
  // The three runs differ in the flag alone. Each expectation compares presence with a bool, so a
  // line that should be missing is checked as strictly as one that should appear.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    auto r = RunGame(std::string("--headless --data-dir ") + dir.Str() + " --scene Level_01_01 --frames 30 " +
                     c.flag);
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.starts_with("sparkroll: ")) << line;
    EXPECT_EQ(r.output.find("sparkroll: info: ") != std::string::npos, c.infos) << r.output;
    EXPECT_EQ(r.output.find("sparkroll: debug: analytics: {\"event\":\"level_start\"") != std::string::npos,
              c.analytics)
        << r.output;
  }
}

// A headless run ends cleanly on SIGTERM or SIGINT, through the quit hooks (the game's schedules the
// reminder there), as a window does; a script may come through a pipe.
TEST(Harness, AHeadlessRunEndsCleanlyOnSigtermOrSigintThroughItsQuitHooks) {
  for (const char* signal : {"TERM", "INT"}) {
    SCOPED_TRACE(signal);
    // A new folder for each signal: the script below waits for notifications.json to appear, and a
    // file left by the previous run would end that wait before the game is up.
    testing_support::TempDir dir;
    // Placed inside sh -c '...', so it must hold no single quote, and $pid is expanded by that
    // inner shell. The script waits up to 100 x 0.1 s for the game to start, sends the signal,
    // then polls with kill -0, which only asks whether the process exists. The closing wait hands
    // the game's own exit status to the shell.
    const std::string run = std::string(SPARKROLL_BIN) + " --headless --assets " + SPARKROLL_ASSETS_DIR +
                            " --data-dir " + dir.Str() + "/files --scene Menu";
    // Killed for good after five seconds, so an ignored signal fails the test instead of hanging it.
    // The signal goes once the game runs (its notification file is written at start-up).
    const std::string cmd = "sh -c '" + run + " & pid=$!; i=0; while [ ! -f " + dir.Str() +
                            "/files/notifications.json ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done; "
                            "sleep 0.2; kill -" +
                            signal +
                            " $pid; i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; "
                            "i=$((i+1)); done; kill -KILL $pid 2>/dev/null; wait $pid' >" +
                            dir.Str() + "/log.txt 2>&1";
    const int raw = std::system(cmd.c_str());
    std::ifstream log(dir.Str() + "/log.txt");
    std::stringstream text;
    text << log.rdbuf();
    ASSERT_TRUE(WIFEXITED(raw));
    // Had the game needed the final KILL, the shell would report 128 + 9 = 137 here.
    EXPECT_EQ(WEXITSTATUS(raw), 0) << text.str();
    EXPECT_NE(text.str().find(std::string("SIG") + signal + " received: quitting"), std::string::npos)
        << text.str();
    const nlohmann::json notifications = ReadJson(dir.Str() + "/files/notifications.json");
    ASSERT_TRUE(notifications.is_object()) << "the quit hooks ran";
    // The file exists from start-up on, so its presence says little; the pending reminder is the
    // result to look at, read after the process has ended.
    EXPECT_EQ(notifications["pending"].size(), 1u) << notifications.dump();
  }

  testing_support::TempDir dir;
  const std::string pipe = dir.Str() + "/script";
  // Opening a named pipe for writing blocks until a reader opens it, so the writer is put in the
  // background before the game starts. No frame count is given: the run depends on the script's
  // quit to end.
  const std::string cmd = "mkfifo " + pipe + " && (printf '0.1 quit\\n' >" + pipe + " &) && " +
                          SPARKROLL_BIN + " --headless --assets " + Fixture() + " --data-dir " + dir.Str() +
                          " --script " + pipe + " >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "a script through a pipe runs, and its quit ends the run";
}

TEST(Harness, DumpTreeShowsEveryObjectWithFlagsPositionsAndFields) {
  testing_support::TempDir dir;
  auto r = RunGame("--headless --assets " + Fixture() + " --data-dir " + dir.Str() +
                   " --scene Bounce --frames 10 --dump-tree " + dir.Str() + "/tree.json");
  ASSERT_EQ(r.status, 0) << r.output;
  auto tree = ReadJson(dir.Str() + "/tree.json");
  ASSERT_TRUE(tree.is_object());
  EXPECT_EQ(tree["scene"], "Bounce");
  EXPECT_EQ(tree["time_scale"], 1.0);
  std::vector<std::string> paths;
  for (const auto& o : tree["objects"]) paths.push_back(o["path"]);
  // Fixes the order too: a parent comes before its children, and inactive objects are listed. The
  // indexes used below rely on it, 7 being "hidden/inner" and 4 "balls/b".
  EXPECT_EQ(paths, (std::vector<std::string>{"floor", "ramp", "balls", "balls/a", "balls/b", "balls/c",
                                             "hidden", "hidden/inner"}));
  const auto& inner = tree["objects"][7];
  // The object's own flag stays true; it is the inactive parent "hidden" that switches it off in
  // the hierarchy.
  EXPECT_EQ(inner["active"], true);
  EXPECT_EQ(inner["active_in_hierarchy"], false);
  const auto& b = tree["objects"][4];
  EXPECT_EQ(b["components"]["Rigidbody2D"]["mass"], 2.0);
  // The f suffix is needed: the dump carries a float's value, and 0.3f widened to double is not
  // equal to 0.3.
  EXPECT_EQ(b["components"]["CircleCollider2D"]["radius"], 0.3f);
  EXPECT_LT(b["position"][1].get<float>(), 7.0f) << "ten frames of gravity";
}

TEST(Harness, TheSameScriptedRunTwiceGivesBitIdenticalPositions) {
  testing_support::TempDir dir;
  // Writes a second dump in mid-run. Both runs use the same file name, so the later run replaces
  // the earlier one's file.
  dir.Write("s.txt", "1.0 dump-tree " + dir.Str() + "/early.json\n");
  std::vector<nlohmann::json> runs;
  for (int i = 0; i < 2; ++i) {
    const std::string out = dir.Str() + "/run" + std::to_string(i) + ".json";
    auto r = RunGame("--headless --assets " + Fixture() + " --data-dir " + dir.Str() +
                     " --scene Bounce --frames 300 --script " + dir.Str() + "/s.txt --dump-tree " + out);
    ASSERT_EQ(r.status, 0) << r.output;
    runs.push_back(ReadJson(out));
  }
  // Fatal, because the loop below uses one index for both runs.
  ASSERT_EQ(runs[0]["objects"].size(), runs[1]["objects"].size());
  int moved = 0;
  for (size_t i = 0; i < runs[0]["objects"].size(); ++i) {
    const auto& p0 = runs[0]["objects"][i]["position"];
    const auto& p1 = runs[1]["objects"][i]["position"];
    // Compared with no tolerance: the same script and frame count must give the same floats, and a
    // nearly equal position is a failure.
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(p0[k].get<float>(), p1[k].get<float>()) << runs[0]["objects"][i]["path"];
    EXPECT_EQ(runs[0]["objects"][i]["rotation"].get<float>(), runs[1]["objects"][i]["rotation"].get<float>());
    // Adds one for each path that begins with "balls/", whether or not the object moved. The
    // expected 3 proves that the loop did compare the balls and did not run over an empty list.
    moved += runs[0]["objects"][i]["path"].get<std::string>().rfind("balls/", 0) == 0;
  }
  EXPECT_EQ(moved, 3);
  auto early = ReadJson(dir.Str() + "/early.json");
  ASSERT_TRUE(early.is_object()) << "the script's dump-tree line wrote a file";
  // Index 3 is "balls/a". Without this check, two runs in which nothing ever moved would also
  // count as identical.
  EXPECT_NE(early["objects"][3]["position"], runs[0]["objects"][3]["position"]) << "the ball moved after 1 s";
}

}  // namespace
