#include "src/ui/AdmLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace sparkroll {
namespace {

TEST(AdmLog, NewestEntryComesFirst) {
  const std::string before = AdmLog::log();
  AdmLog::Add("GAME LOADED");
  AdmLog::Add("token: abc");
  EXPECT_EQ(AdmLog::log(), "token: abc\r\nGAME LOADED\r\n" + before);
}

TEST(AdmLog, WritesFromSeveralThreadsAreAllKept) {
  const std::string before = AdmLog::log();
  constexpr int kThreads = 4;
  constexpr int kEntriesEach = 500;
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
  ASSERT_GE(all.size(), before.size());
  EXPECT_EQ(all.substr(all.size() - before.size()), before);
  // Each thread's entries appear whole and, newest first, in descending order.
  for (int t = 0; t < kThreads; ++t) {
    size_t position = 0;
    for (int i = kEntriesEach - 1; i >= 0; --i) {
      const std::string entry = "thread " + std::to_string(t) + " entry " + std::to_string(i) + "\r\n";
      position = all.find(entry, position);
      ASSERT_NE(position, std::string::npos) << entry;
      position += entry.size();
    }
  }
}

}  // namespace
}  // namespace sparkroll
