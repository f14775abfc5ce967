/*
 * Keeps the log text in one process-wide deque that Add, log and Clear share, with a running byte
 * total. The deque and its total must change together under the mutex.
 */
#include "src/ui/AdmLog.h"

#include <deque>
#include <mutex>

namespace sparkroll {
namespace {

struct Entries {
  std::mutex mutex;
  std::deque<std::string> newest_first;  // each with its "\r\n"
  size_t bytes = 0;
};

Entries& Kept() {
  static Entries entries;
  return entries;
}

}  // namespace

void AdmLog::Add(std::string_view logString) {
  // Leaves room for the two-byte line end, so that one entry never exceeds kMaxBytes and the loop
  // below stops before it drops the entry just added.
  std::string entry(logString.substr(0, kMaxBytes - 2));
  entry.append("\r\n");
  Entries& kept = Kept();
  std::lock_guard lock(kept.mutex);
  kept.bytes += entry.size();
  kept.newest_first.push_front(std::move(entry));
  while (kept.newest_first.size() > kMaxEntries || kept.bytes > kMaxBytes) {
    kept.bytes -= kept.newest_first.back().size();
    kept.newest_first.pop_back();
  }
}

std::string AdmLog::log() {
  Entries& kept = Kept();
  std::lock_guard lock(kept.mutex);
  std::string text;
  text.reserve(kept.bytes);
  for (const std::string& entry : kept.newest_first) text += entry;
  return text;
}

void AdmLog::Clear() {
  Entries& kept = Kept();
  std::lock_guard lock(kept.mutex);
  kept.newest_first.clear();
  kept.bytes = 0;
}

}  // namespace sparkroll
