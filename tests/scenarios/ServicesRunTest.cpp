// The local outside services in a headless run of the game: script lines show and end an ad, leave
// the app, deliver a push message and quit; the reminder is in the data directory afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/EngineFixture.h"

namespace {

// Runs the game once with a timed script and then reads what it left behind: the log, a tree dump
// from while the ad shows, another from the end, and the notifications file. A file that cannot be
// parsed comes back from here as a discarded value, not an exception.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// Indexing a discarded value throws, so a missing dump fails the test instead of passing for a
// tree without the object.
bool HasObject(const nlohmann::json& tree, const std::string& path) {
  for (const auto& o : tree["objects"])
    if (o["path"] == path) return true;
  return false;
}

TEST(ServicesRun, ScriptLinesDriveTheAdCardTheReminderAndPushMessages) {
  testing_support::TempDir dir;
  dir.Write("run.txt",
            "0.5 send AdsManager ShowAds ReplayFromLastPoint\n"
            "1.0 dump-tree " +
                dir.Str() +
                "/showing.json\n"
                "1.5 ad result skipped\n"
                "2.0 focus lost\n"
                "2.5 push message SENDER ID\n"
                "3.0 quit\n");
  const std::string cmd = std::string(SPARKROLL_BIN) + " --headless --assets " + SPARKROLL_TEST_FIXTURES +
                          "/services --data-dir " + dir.Str() + "/data --script " + dir.Str() +
                          "/run.txt --dump-tree " + dir.Str() + "/end.json >" + dir.Str() + "/log.txt 2>&1";
  // Taken before the launch, so the time the game needs to reach the "focus lost" line counts
  // towards the delay measured below.
  const auto started = std::chrono::system_clock::now();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::stringstream log;
  log << std::ifstream(dir.Str() + "/log.txt").rdbuf();
  EXPECT_EQ(log.str().find("error"), std::string::npos) << log.str();

  EXPECT_TRUE(HasObject(ReadJson(dir.Str() + "/showing.json"), "AdCard"))
      << "the card is up until the result";
  // The result came at 1.5 and the quit at 3.0, so the card has had time to go.
  EXPECT_FALSE(HasObject(ReadJson(dir.Str() + "/end.json"), "AdCard"));

  const auto notifications = ReadJson(dir.Str() + "/data/notifications.json");
  // Exactly one reminder may be pending, and the check has to stop the test here because the first
  // entry is read next.
  ASSERT_EQ(notifications["pending"].size(), 1u) << notifications.dump();
  const auto fire = std::chrono::system_clock::time_point(
      std::chrono::milliseconds(notifications["pending"][0]["fire_time_unix_ms"].get<int64_t>()));
  // The reminder is due 23 h 50 min ahead, 82800 + 3000 = 85800 s; the 60 s of tolerance cover the
  // start and the run.
  EXPECT_NEAR(std::chrono::duration<double>(fire - started).count(), 23 * 3600 + 50 * 60, 60);
}

}  // namespace
