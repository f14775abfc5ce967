// In-memory diagnostic log for the developer screen: newest entry first, never saved. It keeps the
// newest kMaxEntries entries within kMaxBytes and drops the oldest beyond them, so that a flood of push
// messages costs neither time nor memory. Push-message handlers may write from another thread, so
// every access takes the lock.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sparkroll {

class AdmLog {
 public:
  /// Entries kept at most.
  static constexpr size_t kMaxEntries = 500;
  /// Bytes of text kept at most (an entry longer than this is cut to it).
  static constexpr size_t kMaxBytes = 64 * 1024;

  /// Puts `logString` + "\r\n" in front of `log`, dropping the oldest entries past the bounds; costs
  /// the entry's length, not the log's. Safe from any thread.
  static void Add(std::string_view logString);
  /// The kept entries, newest first, each followed by "\r\n"; empty at launch. Safe from any thread.
  static std::string log();
  /// Forgets every entry (tests).
  static void Clear();
};

}  // namespace sparkroll
