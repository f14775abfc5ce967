/*
 * Time is read through Now(), so one pinned value shared by the whole program also fixes
 * LocalTicks().
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {
namespace {

std::optional<Clock::TimePoint> pinned;
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;

}  // namespace

Clock::TimePoint Clock::Now() {
  return pinned ? *pinned : std::chrono::system_clock::now();
}

void Clock::Pin(std::optional<TimePoint> t) {
  pinned = t;
}

void Clock::Advance(double seconds) {
  if (pinned)
    *pinned += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

int64_t Clock::LocalTicks() {
  const auto now = Now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto since_epoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  // Everything is added in 100 ns units: nanoseconds / 100, and the zone's offset in seconds times
  // 10,000,000, so one hour east of UTC adds 36,000,000,000.
  return kTicksAtUnixEpoch + since_epoch / 100 + static_cast<int64_t>(local.tm_gmtoff) * 10'000'000LL;
}

}  // namespace engine
