// The window's frame pacing on the real clock. The display is a slow one (10 Hz), so that frames which
// sleep out their period and frames which do not are far apart however loaded the machine is: sleeping
// is checked by a lower bound on the time the frames take, not sleeping by a generous upper one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/sdl/FramePacer.h"

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

constexpr int kDisplayHz = 10;
constexpr double kDisplayPeriodMs = 100;
constexpr int kFrames = 4;
// Frames that sleep take (kFrames - 1) periods at least; frames that do not take far less than this.
constexpr double kUnpacedMs = 150;
// A frame's due time, a period in floating-point seconds, may come out a nanosecond short.
constexpr double kRoundingMs = 1;

// Milliseconds that `frames` frames take, each begun and presented as the window does.
double TimeFrames(FramePacer& pacer, int frames, bool unshown) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    pacer.BeginFrame(unshown);
    pacer.BeforePresent();
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST(FramePacer, SleepsWhenTheDisplayDoesNotPaceOrTheChosenRateIsSlowerAndOnlyThen) {
  struct Case {
    const char* label;
    bool vsync;
    int frame_rate;  // 0: the display's
    bool unshown;
    double spacing_ms;  // 0: not slept out
  };
  const Case cases[] = {
      {"no vsync: the display's period is slept out", false, 0, false, kDisplayPeriodMs},
      {"vsync: the display paces", true, 0, false, 0},
      {"vsync, a rate above the display's: the display paces", true, 30, false, 0},
      {"vsync, a rate below the display's: slept out", true, 5, false, 200},
      {"vsync, frames not shown: they wait as they begin", true, 0, true, kDisplayPeriodMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FramePacer pacer(c.vsync, kDisplayHz);
    pacer.SetFrameRate(c.frame_rate);
    const double taken = TimeFrames(pacer, kFrames, c.unshown);
    if (c.spacing_ms > 0)
      EXPECT_GE(taken, (kFrames - 1) * c.spacing_ms - kRoundingMs)
          << "the first frame is due at once, each next a period on";
    else
      EXPECT_LT(taken, kUnpacedMs);
  }
}

TEST(FramePacer, FramesFasterThanAVsyncedDisplayForTheProbeAreSleptOutAfterIt) {
  engine::Log::Clear();
  FramePacer pacer(true, kDisplayHz);
  EXPECT_LT(TimeFrames(pacer, 29, false), kUnpacedMs) << "while it probes, the display is trusted";
  EXPECT_FALSE(engine::Log::Contains("the display does not pace frames"));
  EXPECT_GE(TimeFrames(pacer, kFrames, false), kFrames * kDisplayPeriodMs - kRoundingMs)
      << "the probe's last frame already waits a period";
  EXPECT_TRUE(engine::Log::Contains("the display does not pace frames"));
}

TEST(FramePacer, AFrameTimeIsTheTimeSinceTheLastFrameBeganTheFirstASixtiethAndAStallATenth) {
  FramePacer pacer(true, 60);
  EXPECT_FLOAT_EQ(pacer.BeginFrame(false), 1.0f / 60) << "the first frame";
  std::this_thread::sleep_for(30ms);
  EXPECT_GE(pacer.BeginFrame(false), 0.03f);
  std::this_thread::sleep_for(150ms);
  EXPECT_FLOAT_EQ(pacer.BeginFrame(false), 0.1f) << "a stall is not replayed as one huge step";
}

}  // namespace
