// The player's progress: the record that the save file holds. Field order is the key order of the
// file. Null strings and a null map are representable because files may store them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sparkroll {

/// Level code -> stars, iterated in the order in which the codes were first added.
class LevelStarsMap {
 public:
  using Entry = std::pair<std::string, int32_t>;

  /// Replaces the value of `code` in place, or appends `code` when it is new.
  void Set(std::string_view code, int32_t stars) {
    if (int32_t* value = FindMutable(code)) {
      *value = stars;
      return;
    }
    entries_.emplace_back(code, stars);
  }
  /// The stars stored for `code`, or null; the pointer is valid until the next Set.
  const int32_t* Find(std::string_view code) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [code](const Entry& entry) { return entry.first == code; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  /// Whether `code` has an entry.
  bool Contains(std::string_view code) const { return Find(code) != nullptr; }
  /// Number of entries.
  size_t size() const { return entries_.size(); }
  /// True when there are no entries.
  bool empty() const { return entries_.empty(); }
  /// Entries in insertion order.
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  /// End of the entries.
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  bool operator==(const LevelStarsMap&) const = default;

 private:
  int32_t* FindMutable(std::string_view code) { return const_cast<int32_t*>(Find(code)); }

  std::vector<Entry> entries_;
};

struct DataSave {
  /// Major format version; every save stamps 2.
  int32_t version = 0;
  /// Minor format version; every save stamps 1.
  int32_t versionMinor = 0;
  /// The player's spark total.
  int32_t sparks = 0;
  /// Code of the level won most recently; null before the first win.
  std::optional<std::string> lastWinLevelCode;
  /// The device's push-messaging token; null until one is received.
  std::optional<std::string> tokenFirebase;
  /// Level code -> stars of its most recent finish (0 for a level opened by the developer screen).
  /// Null only when a file stored null for it.
  std::optional<LevelStarsMap> levelsFinished = LevelStarsMap{};
  /// Carried through load and save; nothing sets or reads it.
  int32_t lastWinLevelId = 0;

  bool operator==(const DataSave&) const = default;
};

}  // namespace sparkroll
