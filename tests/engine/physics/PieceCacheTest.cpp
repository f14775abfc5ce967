/*
 * Checks that the cache splits an outline once, hands back the very same pieces while the
 * following scene asks for them, and drops outlines that go unasked.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/PieceCache.h"
#include "engine/physics/ShapeCleaning.h"

namespace engine {
namespace {

// Compares raw bytes, so 0 and -0, which are equal as floats, count as different here, just as the
// cache is expected to tell outlines apart.
bool SameBits(const PieceCache::Pieces& a, const PieceCache::Pieces& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].size() != b[i].size() || std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(Vec2)) != 0)
      return false;
  return true;
}

TEST(PieceCache, SplitsAnOutlineOnceAndKeepsItWhileTheNextSceneAsksForIt) {
  const std::vector<Vec2> ell{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  std::vector<Vec2> ell_negative_zero = ell;
  ell_negative_zero[0] = {-0.0f, 0};
  PieceCache cache;
  const PieceCache::Pieces& pieces = cache.Of(ell);
  ASSERT_GT(pieces.size(), 1u) << "a concave outline";
  EXPECT_TRUE(SameBits(pieces, DecomposeConvex(ell)));
  EXPECT_EQ(&cache.Of(ell), &pieces) << "split once";
  cache.Of(ell_negative_zero);
  EXPECT_EQ(cache.Size(), 2u) << "outlines match bit for bit";

  cache.NextScene();
  EXPECT_EQ(&cache.Of(ell), &pieces) << "a reload asks again: the same pieces";
  cache.NextScene();
  cache.NextScene();
  EXPECT_EQ(cache.Size(), 0u) << "two scenes that never asked let both go";
}

}  // namespace
}  // namespace engine
