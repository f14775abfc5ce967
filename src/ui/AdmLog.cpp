/*
 * Keeps one shared string behind one mutex; both are built on first use, so no start-up order
 * matters.
 */
#include "src/ui/AdmLog.h"

#include <mutex>

namespace sparkroll {
namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& LogText() {
  static std::string text;
  return text;
}

}  // namespace

void AdmLog::Add(std::string_view logString) {
  std::string entry;
  std::lock_guard lock(LogMutex());
  std::string& text = LogText();
  // The 2 is for "\r\n"; adding "b" to "a\r\n" gives "b\r\na\r\n".
  entry.reserve(logString.size() + 2 + text.size());
  entry.append(logString).append("\r\n").append(text);
  text = std::move(entry);
}

std::string AdmLog::log() {
  std::lock_guard lock(LogMutex());
  return LogText();
}

}  // namespace sparkroll
