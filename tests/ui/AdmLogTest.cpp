/*
 * Drives AdmLog through its static Add, log and Clear and checks the text that comes back: newest
 * entry first, each one ended by \r\n. One case adds and reads from four threads at once; another
 * floods the log and then adds a single oversized entry to reach its limits. The log is shared by
 * the whole process, so the fixture empties it before and after each case.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "src/ui/AdmLog.h"

namespace sparkroll {
namespace {

class AdmLogTest : public ::testing::Test {
 protected:
  void SetUp() override { AdmLog::Clear(); }
  void TearDown() override { AdmLog::Clear(); }
};

TEST_F(AdmLogTest, NewestEntryComesFirst) {
  EXPECT_EQ(AdmLog::log(), "");
  AdmLog::Add("GAME LOADED");
  AdmLog::Add("token: abc");
  EXPECT_EQ(AdmLog::log(), "token: abc\r\nGAME LOADED\r\n");
}

TEST_F(AdmLogTest, WritesFromSeveralThreadsAreAllKept) {
  constexpr int kThreads = 4;
  constexpr int kEntriesEach = 100;
  // All 400 entries must fit the entry limit, or the log would drop the oldest and the searches
  // below would fail without any threading error.
  static_assert(kThreads * kEntriesEach <= AdmLog::kMaxEntries);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kEntriesEach; ++i) {
        AdmLog::Add("thread " + std::to_string(t) + " entry " + std::to_string(i));
        (void)AdmLog::log();
      }
    });
  for (std::thread& thread : threads) thread.join();

  const std::string all = AdmLog::log();
  // Each thread's entries appear whole and, newest first, in descending order.
  for (int t = 0; t < kThreads; ++t) {
    size_t position = 0;
    for (int i = kEntriesEach - 1; i >= 0; --i) {
      const std::string entry = "thread " + std::to_string(t) + " entry " + std::to_string(i) + "\r\n";
      // The search resumes behind the previous hit, so an entry that is missing, torn by another
      // thread's text or out of order ends in npos.
      position = all.find(entry, position);
      ASSERT_NE(position, std::string::npos) << entry;
      position += entry.size();
    }
  }
}

// A flood of push messages once took a minute, each entry copying the whole log.
TEST_F(AdmLogTest, AFloodKeepsOnlyTheNewestEntriesWithinTheBoundsAndStaysFast) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 40000; ++i) AdmLog::Add("From: sender " + std::to_string(i));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  const std::string all = AdmLog::log();
  EXPECT_LE(all.size(), AdmLog::kMaxBytes);
  EXPECT_EQ(all.rfind("From: sender 39999\r\nFrom: sender 39998\r\n", 0), 0u) << "newest first";
  // The flood ends at 39999, so 39500 as the oldest survivor means that exactly 500 entries are
  // kept.
  EXPECT_EQ(all.find("From: sender 39499\r\n"), std::string::npos) << "only the newest entries are kept";
  EXPECT_NE(all.find("From: sender 39500\r\n"), std::string::npos);

  AdmLog::Add(std::string(AdmLog::kMaxBytes * 2, 'x'));
  EXPECT_EQ(AdmLog::log().size(), AdmLog::kMaxBytes) << "an entry longer than the log is cut";
}

}  // namespace
}  // namespace sparkroll
