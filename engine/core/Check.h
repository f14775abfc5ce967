// Programmer errors (a dead Ref dereferenced, an index out of range) are checked in every build, release
// included: the check logs where it failed and stops the program, so a fault never runs on silently.
#pragma once

namespace engine::detail {
/// Logs "check failed: <condition> (<message>) at <file>:<line>" and aborts. Never returns.
[[noreturn]] void CheckFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace engine::detail

/// Stops the program with a log line when `condition` is false; on in every build.
#define ENGINE_CHECK(condition, message)                                      \
  do {                                                                        \
    if (!(condition)) [[unlikely]]                                            \
      ::engine::detail::CheckFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
