// Named physics layers. An object's layer is its collision category; masks select layers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
  uint32_t bits = 0xFFFFFFFFu;
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr bool operator==(const LayerMask&) const = default;
  static constexpr LayerMask Of(int layer) { return LayerMask{1u << layer}; }
};

class Layers {
 public:
  /// Layer number of a name, or -1.
  static int FromName(std::string_view name);
  /// Name of a layer number, or its number as text when it has no name.
  static std::string Name(int layer);
  /// Replaces the table (index = layer number); called when the build list is read.
  static void SetNames(std::vector<std::string> names);
};

}  // namespace engine
