// One level of the catalog. A record made outside the catalog carries only its code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace sparkroll {

struct DataLevel {
  /// Level code, which is also the name of the level's scene, e.g. "Level_01_01".
  std::string code;
  /// The level's number inside its world as decimal text; null outside the catalog.
  std::optional<std::string> name;
  /// Id of the world that holds the level; 0 outside the catalog.
  int32_t worldId = 0;

  /// Sets `code` only.
  explicit DataLevel(std::string _code) : code(std::move(_code)) {}

  /// A new record with only `code` set (`name` null, `worldId` 0).
  static DataLevel Create(std::string code) { return DataLevel(std::move(code)); }

  bool operator==(const DataLevel&) const = default;
};

}  // namespace sparkroll
