// In-memory diagnostic log for the developer screen: newest entry first, never trimmed, never saved.
// Push-message handlers may write from another thread, so every access takes the lock.
#pragma once

#include <string>
#include <string_view>

namespace sparkroll {

class AdmLog {
 public:
  /// Puts `logString` + "\r\n" in front of `log`. Safe from any thread.
  static void Add(std::string_view logString);
  /// A copy of `log`, every entry so far, newest first; empty at launch. Safe from any thread.
  static std::string log();
};

}  // namespace sparkroll
