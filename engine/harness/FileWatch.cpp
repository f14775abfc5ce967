/*
 * Watch records a stamp of time and size for each path; Poll compares fresh stamps with those and
 * calls back once, however many files differ.
 */
#include "engine/harness/FileWatch.h"

namespace engine {

FileWatch::Stamp FileWatch::StampOf(const std::string& path) {
  std::error_code ec;
  Stamp stamp;
  const auto time = std::filesystem::last_write_time(path, ec);
  // A missing file keeps the empty stamp, so both its disappearance and its return count as
  // changes.
  if (ec) return stamp;
  stamp.time = time;
  stamp.size = std::filesystem::file_size(path, ec);
  return stamp;
}

void FileWatch::Watch(std::vector<std::string> paths, std::function<void()> changed) {
  paths_ = std::move(paths);
  changed_ = std::move(changed);
  stamps_.clear();
  for (const std::string& p : paths_) stamps_.push_back(StampOf(p));
}

void FileWatch::Poll(double now) {
  if (paths_.empty() || now - last_look_ < kInterval) return;
  last_look_ = now;
  bool any = false;
  for (size_t i = 0; i < paths_.size(); ++i)
    if (Stamp stamp = StampOf(paths_[i]); !(stamp == stamps_[i])) stamps_[i] = stamp, any = true;
  if (any && changed_) {
    const std::function<void()> changed = changed_;  // the call may replace the watch
    changed();
  }
}

}  // namespace engine
