#include "engine/platform/sdl/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/sdl/InBrowser.h"

namespace engine {
namespace {

constexpr double kPacedFrame = 1.0 / 60;
constexpr float kMaxFrameTime = 0.1f;  // a stall (a drag of the window) is not replayed as one huge step
constexpr int kVsyncProbeFrames = 30;
// Frames that come this much faster than the display refreshes on average are not waiting for it.
constexpr double kVsyncSlack = 0.8;

}  // namespace

FramePacer::FramePacer(bool vsync, int refresh_rate)
    : pace_by_sleep_(!vsync), refresh_period_(refresh_rate > 0 ? 1.0 / refresh_rate : kPacedFrame) {}

float FramePacer::BeginFrame(bool unshown) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  if (!kInBrowser && !waited_ && unshown)
    WaitForTurn();
  else if (!waited_ && !Paced())
    schedule_.Shown(FrameSchedule::Clock::now());  // the display paced the last frame
  waited_ = false;
  const uint64_t now = SDL_GetPerformanceCounter();
  const double dt = first_frame_ ? kPacedFrame : static_cast<double>(now - last_) / frequency;
  first_frame_ = false;
  last_ = now;
  if (!kInBrowser && !pace_by_sleep_ && probed_ < kVsyncProbeFrames) {
    probe_time_ += dt;
    if (++probed_ == kVsyncProbeFrames && probe_time_ / kVsyncProbeFrames < kVsyncSlack * refresh_period_) {
      pace_by_sleep_ = true;
      Log::Info("the display does not pace frames: sleeping to 60 Hz");
    }
  }
  return std::clamp(static_cast<float>(dt), 0.0f, kMaxFrameTime);
}

void FramePacer::BeforePresent() {
  if (!Paced()) return;
  WaitForTurn();
  waited_ = true;
}

void FramePacer::SetFrameRate(int per_second) {
  frame_rate_ = std::max(per_second, 0);
}

double FramePacer::FramePeriod() const {
  return frame_rate_ > 0 ? 1.0 / frame_rate_ : refresh_period_;
}

bool FramePacer::Paced() const {
  // A chosen rate slower than the display's is slept out, vsync or not.
  return !kInBrowser &&
         (pace_by_sleep_ || FramePeriod() > FrameSchedule::kSlowerThanDisplay * refresh_period_);
}

void FramePacer::WaitForTurn() {
  using Clock = FrameSchedule::Clock;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FramePeriod()));
  std::this_thread::sleep_until(schedule_.Next(Clock::now(), period));
}

}  // namespace engine
