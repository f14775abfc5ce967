/*
 * Formats each message once, then under one mutex echoes it to stderr and keeps it in a bounded
 * list. The level shortcuts all end in Write, and the readers and setters take the same mutex, so
 * quiet mode, echo level and program name cannot change halfway through a line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// The in-memory copy is bounded so that a long soak run cannot grow it without limit.
constexpr size_t kMaxKeptLines = 4096;

// This state lives in function-local statics, built on first use, so code that logs during static
// initialisation still finds it constructed.
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<std::string>& Kept() {
  static std::vector<std::string> lines;
  return lines;
}
bool& Quiet() {
  static bool quiet = false;
  return quiet;
}
LogLevel& EchoLevel() {
  static LogLevel lowest = LogLevel::kInfo;
  return lowest;
}
std::string& ProgramPrefix() {
  static std::string prefix;
  return prefix;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::kDebug:
      return "debug: ";
    case LogLevel::kInfo:
      return "info: ";
    case LogLevel::kWarning:
      return "warning: ";
    case LogLevel::kError:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Debug(std::string_view message) {
  Write(LogLevel::kDebug, message);
}
void Log::Info(std::string_view message) {
  Write(LogLevel::kInfo, message);
}
void Log::Warning(std::string_view message) {
  Write(LogLevel::kWarning, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::kError, message);
}

void Log::Write(LogLevel level, std::string_view message) {
  std::string line = Prefix(level);
  line.append(message);
  std::lock_guard lock(LogMutex());
  // Quiet mode and the echo level affect only stderr; the line is kept below in either case,
  // without the program name.
  if (!Quiet() && level >= EchoLevel()) std::fprintf(stderr, "%s%s\n", ProgramPrefix().c_str(), line.c_str());
  auto& kept = Kept();
  // At 4096 lines the oldest 2048 go at once, so the cost of shifting the rest is paid once per
  // 2048 writes.
  if (kept.size() >= kMaxKeptLines) kept.erase(kept.begin(), kept.begin() + kMaxKeptLines / 2);
  kept.push_back(std::move(line));
}

std::vector<std::string> Log::Lines() {
  // The copy is made under the lock, so the caller can walk it while other threads log.
  std::lock_guard lock(LogMutex());
  return Kept();
}

bool Log::Contains(std::string_view fragment) {
  std::lock_guard lock(LogMutex());
  for (const auto& line : Kept())
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  std::lock_guard lock(LogMutex());
  Kept().clear();
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard lock(LogMutex());
  Quiet() = quiet;
}

void Log::SetEchoLevel(LogLevel lowest) {
  std::lock_guard lock(LogMutex());
  EchoLevel() = lowest;
}

void Log::SetProgramName(std::string_view name) {
  std::lock_guard lock(LogMutex());
  ProgramPrefix() = name.empty() ? std::string() : std::string(name) + ": ";
}

}  // namespace engine
