// The convex pieces of polygon outlines (DecomposeConvex), kept from one scene to the next: a reloaded
// level's polygons, and repeated ones, are split once. Outlines are matched bit for bit, so a piece
// handed out is exactly what decomposing again would give. Entries no scene has asked for since the
// one before the current are dropped, so that the cache holds about two scenes' outlines.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PieceCache {
 public:
  using Pieces = std::vector<std::vector<Vec2>>;

  /// DecomposeConvex(points), from the cache when the same outline was split before. The reference
  /// holds until the second NextScene after this call.
  const Pieces& Of(const std::vector<Vec2>& points);
  /// A new scene begins: what the scene before last asked for and the last did not is dropped.
  void NextScene();
  /// Outlines kept.
  size_t Size() const { return current_.size() + previous_.size(); }

 private:
  struct Hash {
    size_t operator()(const std::vector<Vec2>& points) const;
  };
  struct SameBits {
    bool operator()(const std::vector<Vec2>& a, const std::vector<Vec2>& b) const;
  };
  using Map = std::unordered_map<std::vector<Vec2>, Pieces, Hash, SameBits>;
  Map current_;   // asked for since the last NextScene
  Map previous_;  // asked for in the scene before, not yet in this one
};

}  // namespace engine
