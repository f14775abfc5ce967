// Frames due on an absolute clock: on the grid however late each wake-up is, at once for the first,
// and counted again from now after a stall or a frame the display paced; and, where the display drives
// the loop, which of its frames run one at the chosen rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// Ten seconds of display frames at `display_hz`, each early or late by up to `jitter` of its period: how many
// ran a frame at `rate` a second, and the fewest and most display frames between two that ran.
struct DisplayRun {
  int frames = 0;
  int shortest_gap = 1 << 30;
  int longest_gap = 0;
};

DisplayRun RunDisplay(double display_hz, int rate, double jitter) {
  using Clock = FrameSchedule::Clock;
  const auto display =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / display_hz));
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  FrameSchedule schedule;
  DisplayRun run;
  int last_taken = -1;
  const int count = static_cast<int>(std::lround(10 * display_hz));
  for (int n = 0; n < count; ++n) {
    // A fixed pattern of early and late callbacks, never more than `jitter` off the display's beat.
    const auto now = kStart + n * display +
                     std::chrono::duration_cast<Clock::duration>(display * (jitter * (n * 7 % 5 - 2) / 2));
    if (schedule.TakeDisplayFrame(now, period)) {
      ++run.frames;
      if (last_taken >= 0) {
        run.shortest_gap = std::min(run.shortest_gap, n - last_taken);
        run.longest_gap = std::max(run.longest_gap, n - last_taken);
      }
      last_taken = n;
    }
  }
  return run;
}

TEST(FrameSchedule, ADisplayDrivenLoopRunsFramesAtTheChosenRateSpreadEvenly) {
  struct Case {
    double display_hz;
    int rate;
    int frames;  // in ten seconds
    int shortest_gap, longest_gap;
  };
  const Case cases[] = {
      {60, 30, 300, 2, 2},    // every other display frame
      {120, 60, 600, 2, 2},   // likewise on a fast phone
      {120, 30, 300, 4, 4},   //
      {144, 60, 600, 2, 3},   // not a whole multiple: gaps of two and three, 60 on average
      {75, 60, 600, 1, 2},    // four of every five
      {60, 60, 600, 1, 1},    // the display's own rate: every frame
      {60.5, 60, 605, 1, 1},  // a display a little fast is not made to drop frames
      {50, 60, 500, 1, 1},    // a slower display than the rate: every frame, no faster
  };
  for (const double jitter : {0.0, 0.15}) {
    for (const Case& c : cases) {
      const DisplayRun run = RunDisplay(c.display_hz, c.rate, jitter);
      const std::string what = std::to_string(c.rate) + " a second on a " + std::to_string(c.display_hz) +
                               " Hz display, jitter " + std::to_string(jitter);
      EXPECT_NEAR(run.frames, c.frames, 1) << what;
      // Where the display's rate is not a whole multiple of the chosen one, a display frame near a
      // slot's edge may fall on either side of it when it comes early or late: the average holds.
      if (jitter > 0 && c.shortest_gap != c.longest_gap) {
        EXPECT_GE(run.shortest_gap, c.shortest_gap - 1) << what;
        EXPECT_LE(run.longest_gap, c.longest_gap + 1) << what;
      } else {
        EXPECT_EQ(run.shortest_gap, c.shortest_gap) << what;
        EXPECT_EQ(run.longest_gap, c.longest_gap) << what;
      }
    }
  }
}

TEST(FrameSchedule, ADisplayFrameLateByMoreThanTheRateRunsAtOnceAndTheRateHoldsAfterIt) {
  constexpr auto kDisplay = 16667us;
  const auto kHalfRate = 2 * kDisplay;
  FrameSchedule schedule;
  auto now = kStart;
  for (int n = 0; n < 20; ++n, now += kDisplay)
    EXPECT_EQ(schedule.TakeDisplayFrame(now, kHalfRate), n % 2 == 0) << "display frame " << n;
  // The page stalled for a fifth of a second: the next display frame runs, the count starts there, and
  // the stall is not taken for a slow display.
  now += 200ms;
  EXPECT_TRUE(schedule.TakeDisplayFrame(now, kHalfRate));
  for (int n = 1; n < 6; ++n)
    EXPECT_EQ(schedule.TakeDisplayFrame(now + n * kDisplay, kHalfRate), n % 2 == 0)
        << "after the stall, " << n;
}

}  // namespace
