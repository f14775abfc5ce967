// When each frame is due, on an absolute clock: a frame is due a period after the one before it was
// due, not a period after it happened, so that a sleep which overran is taken back from the next one
// instead of adding up. The first frame is due at once; a frame more than a period behind (a stall, a
// slow frame) starts the count again from now rather than hurrying the ones after it.
#pragma once

#include <chrono>

namespace engine {

class FrameSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  /// The time the next frame is due, asked at `now`; the schedule moves on to it.
  Clock::time_point Next(Clock::time_point now, Clock::duration period) {
    due_ = started_ && now - due_ <= 2 * period ? due_ + period : now;
    started_ = true;
    return due_;
  }
  /// For a loop the display drives, called once per display frame (`display_period` apart, as last
  /// seen): whether the display frame at `now` runs a frame. With a period longer than the display's it
  /// is the display frame nearest the next frame's time, which the schedule then moves on to, so that
  /// 30 a second on a 60 Hz display runs every other one; with a period within a fifth of the display's
  /// every display frame runs (a display a little faster than the rate would otherwise drop one now
  /// and then).
  bool TakeDisplayFrame(Clock::time_point now, Clock::duration period, Clock::duration display_period) {
    const bool slower = 5 * period > 6 * display_period;
    if (slower && started_ && now + display_period / 2 < due_ + period) return false;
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
  Clock::time_point due_;
  bool started_ = false;
};

}  // namespace engine
