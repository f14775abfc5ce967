/*
 * Checks that reseeding replays the random stream and that a pinned clock moves only by what is
 * added to it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Random, TheSameSeedGivesTheSameStreamAndRangesHoldTheirBounds) {
  // The lowest value is written as a subtraction because 2147483648 does not fit an int.
  for (int32_t seed : {0, 1, -1, 2147483647, -2147483647 - 1}) {
    Random::InitState(seed);
    std::vector<uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random::NextUInt());
    Random::InitState(seed);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::NextUInt(), first[i]) << seed;
  }
  Random::InitState(7);
  const uint32_t a = Random::NextUInt();
  Random::InitState(8);
  EXPECT_NE(Random::NextUInt(), a);
  for (int i = 0; i < 2000; ++i) {
    const float f = Random::Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
    // The whole-number range leaves out its upper bound, unlike the float one.
    const int n = Random::Range(4, 7);
    EXPECT_GE(n, 4);
    EXPECT_LT(n, 7);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Clock, PinnedTimeAndTicksSinceYearOne) {
  using namespace std::chrono;
  setenv("TZ", "UTC", 1);
  tzset();
  Clock::Pin(system_clock::time_point(seconds(0)));
  EXPECT_EQ(Clock::LocalTicks(), 621355968000000000LL) << "the Unix epoch in ticks";
  // A tick is 100 ns, so 1.5 s adds 15,000,000.
  Clock::Advance(1.5);
  EXPECT_EQ(Clock::LocalTicks(), 621355968015000000LL);
  Clock::Pin(std::nullopt);
  EXPECT_GT(Clock::LocalTicks(), 639000000000000000LL) << "the real clock is past 2025";
}
