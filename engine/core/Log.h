// The engine log: one line per message on stderr (from the echo level up, each starting with the
// program's name), and an in-memory copy of every line that tests and the developer screen can read.
// Never throws; safe to call from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { kDebug, kInfo, kWarning, kError };

class Log {
 public:
  /// Detail for whoever looks into a problem (library chatter, analytics events); echoed with --verbose.
  static void Debug(std::string_view message);
  /// Informational line; shown unless the log is quiet.
  static void Info(std::string_view message);
  /// Something was skipped or recovered from.
  static void Warning(std::string_view message);
  /// Something failed; the game goes on.
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Lines written since the last Clear(), oldest first, each prefixed "debug: ", "info: ", "warning: " or
  /// "error: " (without the program's name).
  static std::vector<std::string> Lines();
  /// True when some recorded line contains `fragment`.
  static bool Contains(std::string_view fragment);
  static void Clear();
  /// Quiet stops the echo to stderr (the in-memory copy is kept).
  static void SetQuiet(bool quiet);
  /// The lowest level echoed to stderr; kInfo until set.
  static void SetEchoLevel(LogLevel lowest);
  /// What each echoed line starts with ("name: "); none until set.
  static void SetProgramName(std::string_view name);
};

}  // namespace engine
