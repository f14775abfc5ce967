// The local clock. Tests and headless runs may pin it, so that anything derived from the date
// (reminder times, the random seed) repeats.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  /// Now, or the pinned time.
  static TimePoint Now();
  /// Pins the clock to `t` (nothing: the real clock again).
  static void Pin(std::optional<TimePoint> t);
  /// Advances a pinned clock by `seconds` (no effect on the real clock).
  static void Advance(double seconds);
  /// The local date and time in ticks: 100-nanosecond units since 0001-01-01 00:00, local time.
  static int64_t LocalTicks();
};

}  // namespace engine
