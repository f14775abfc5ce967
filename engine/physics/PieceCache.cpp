/*
 * Looks up a polygon outline's convex pieces in two generations of maps and splits the outline
 * only when neither holds it.
 */
#include "engine/physics/PieceCache.h"

#include <cstring>

#include "engine/physics/ShapeCleaning.h"

namespace engine {

size_t PieceCache::Hash::operator()(const std::vector<Vec2>& points) const {
  static_assert(sizeof(Vec2) == 2 * sizeof(uint32_t), "an outline is a run of coordinates");
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the coordinates' bits
  for (Vec2 p : points) {
    uint32_t bits[2];
    std::memcpy(bits, &p, sizeof bits);
    for (uint32_t b : bits) {
      h ^= b;
      h *= 1099511628211ull;
    }
  }
  return static_cast<size_t>(h);
}

bool PieceCache::SameBits::operator()(const std::vector<Vec2>& a, const std::vector<Vec2>& b) const {
  // Bits, not values: -0 and +0 may split differently.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0);
}

const PieceCache::Pieces& PieceCache::Of(const std::vector<Vec2>& points) {
  if (auto it = current_.find(points); it != current_.end()) return it->second;
  // Moving the node instead of copying it leaves the pieces at the same address, so a reference
  // handed out last scene still holds.
  if (auto node = previous_.extract(points)) return current_.insert(std::move(node)).position->second;
  return current_.emplace(points, DecomposeConvex(points)).first->second;
}

void PieceCache::NextScene() {
  previous_ = std::move(current_);
  // A moved-from map is valid but in an unspecified state, so it is emptied explicitly.
  current_.clear();
}

}  // namespace engine
