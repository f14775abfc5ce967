// Frames due on an absolute clock: on the grid however late each wake-up is, at once for the first,
// and counted again from now after a stall or a frame the display paced.
#include <gtest/gtest.h>

#include "engine/platform/sdl/FrameSchedule.h"

using engine::FrameSchedule;
using namespace std::chrono_literals;

namespace {

constexpr FrameSchedule::Clock::duration kPeriod = 16667us;
const FrameSchedule::Clock::time_point kStart = FrameSchedule::Clock::time_point{} + 100s;

TEST(FrameSchedule, FramesStayOnTheGridWhateverTheWakeUpsAndStartAgainAfterAStall) {
  FrameSchedule schedule;
  EXPECT_EQ(schedule.Next(kStart, kPeriod), kStart) << "the first frame is due at once";
  // Each wake-up overshoots (and the frame's work takes a while) by up to most of a period: frame n
  // is still due at start + n periods, nothing adds up.
  auto now = kStart;
  for (int n = 1; n <= 120; ++n) {
    now += kPeriod + std::chrono::microseconds(n % 7 * 2000) - std::chrono::microseconds((n - 1) % 7 * 2000);
    EXPECT_EQ(schedule.Next(now, kPeriod), kStart + n * kPeriod) << "frame " << n;
  }
  const auto on_grid = kStart + 120 * kPeriod;
  // One frame late by less than a period: the next is due on the grid, sooner than a period on.
  EXPECT_EQ(schedule.Next(on_grid + kPeriod + 10ms, kPeriod), on_grid + kPeriod);
  EXPECT_EQ(schedule.Next(on_grid + 2 * kPeriod + 10ms, kPeriod), on_grid + 2 * kPeriod);
  // A stall of several periods: counted again from now, no burst of frames to catch up.
  const auto after_stall = on_grid + 10 * kPeriod;
  EXPECT_EQ(schedule.Next(after_stall, kPeriod), after_stall);
  EXPECT_EQ(schedule.Next(after_stall + 1ms, kPeriod), after_stall + kPeriod);
}

TEST(FrameSchedule, AFrameTheDisplayPacedRestartsTheCountAndTheRateMayChange) {
  FrameSchedule schedule;
  schedule.Shown(kStart);
  EXPECT_EQ(schedule.Next(kStart + 1ms, kPeriod), kStart + kPeriod);
  const auto half_rate = 2 * kPeriod;  // 30 a second from here
  EXPECT_EQ(schedule.Next(kStart + kPeriod + 1ms, half_rate), kStart + 3 * kPeriod);
}

}  // namespace
