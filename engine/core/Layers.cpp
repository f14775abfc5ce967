/*
 * Translates between layer names and numbers through one shared table, where a name's position is
 * its number.
 */
#include "engine/core/Layers.h"

namespace engine {
namespace {
std::vector<std::string>& Table() {
  static std::vector<std::string> names{"Default", "TransparentFX", "Ignore Raycast", "Ground", "Water",
                                        "UI",      "Player"};
  return names;
}
}  // namespace

int Layers::FromName(std::string_view name) {
  const auto& t = Table();
  // With duplicate names the lowest number wins.
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == name) return static_cast<int>(i);
  return -1;
}

std::string Layers::Name(int layer) {
  const auto& t = Table();
  // Unnamed layers give their number as text, such as "9".
  if (layer >= 0 && static_cast<size_t>(layer) < t.size() && !t[layer].empty()) return t[layer];
  return std::to_string(layer);
}

void Layers::SetNames(std::vector<std::string> names) {
  // A layer mask has 32 bits.
  if (names.size() > 32) names.resize(32);
  Table() = std::move(names);
}

}  // namespace engine
