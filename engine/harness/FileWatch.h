// Watches a few files for changes by polling their modification times and sizes, a few times a second:
// no notification service is needed, so it works wherever files have times (the browser build's too).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileWatch {
 public:
  /// How often the files are looked at, in seconds of the run's time.
  static constexpr double kInterval = 0.25;

  /// Watches `paths` from their state now; `changed` is called from Poll after any of them changed.
  void Watch(std::vector<std::string> paths, std::function<void()> changed);
  /// Looks at the files when kInterval has passed since the last look (`now`: the run's time).
  void Poll(double now);

 private:
  struct Stamp {
    std::optional<std::filesystem::file_time_type> time;  // absent: no file
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const std::string& path);

  std::vector<std::string> paths_;
  std::vector<Stamp> stamps_;
  std::function<void()> changed_;
  double last_look_ = 0;
};

}  // namespace engine
