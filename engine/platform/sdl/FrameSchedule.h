// When each frame is due, on an absolute clock: a frame is due a period after the one before it was
// due, not a period after it happened, so that a sleep which overran is taken back from the next one
// instead of adding up. The first frame is due at once; a frame more than a period behind (a stall, a
// slow frame) starts the count again from now rather than hurrying the ones after it. Where the display
// drives the loop (the page's animation frames), the same count picks the display frames that run one.
#pragma once

#include <algorithm>
#include <chrono>

namespace engine {

class FrameSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  /// A frame period this many times the display's, or longer, leaves display frames without a frame of
  /// their own; a shorter one is the display's rate (a display a little faster than the chosen rate
  /// would otherwise drop a frame now and then).
  static constexpr double kSlowerThanDisplay = 1.2;

  /// The time the next frame is due, asked at `now`; the schedule moves on to it.
  Clock::time_point Next(Clock::time_point now, Clock::duration period) {
    due_ = started_ && now - due_ <= 2 * period ? due_ + period : now;
    started_ = true;
    return due_;
  }
  /// For a loop the display drives, called once per display frame: whether the display frame at `now`
  /// runs a frame. With a period slower than the display's it is the display frame nearest the next
  /// frame's time, which the schedule then moves on to, so that 30 a second on a 60 Hz display runs
  /// every other one; otherwise every display frame runs.
  bool TakeDisplayFrame(Clock::time_point now, Clock::duration period) {
    MeasureDisplay(now, period);
    const bool slower = std::chrono::duration<double>(period) > kSlowerThanDisplay * display_period_;
    if (slower && started_ && now + display_period_ / 2 < due_ + period) return false;
    Next(now, period);
    return true;
  }
  /// A frame was shown at `now` without the schedule (the display paced it): the next is counted
  /// from there.
  void Shown(Clock::time_point now) {
    due_ = now;
    started_ = true;
  }

 private:
  // The display's period, averaged over about eight of its frames: a callback that the page's other
  // work delayed does not make the display look faster, nor a stall (counted as one period) slower.
  void MeasureDisplay(Clock::time_point now, Clock::duration period) {
    if (display_seen_) {
      const Clock::duration interval = std::min(now - last_display_, period);
      display_period_ = display_period_ == Clock::duration::zero()
                            ? interval
                            : display_period_ + (interval - display_period_) / 8;
    }
    last_display_ = now;
    display_seen_ = true;
  }

  Clock::time_point due_;
  bool started_ = false;
  Clock::time_point last_display_;
  Clock::duration display_period_{};
  bool display_seen_ = false;
};

}  // namespace engine
