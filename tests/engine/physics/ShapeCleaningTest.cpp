// Every piece is handed to the real Box2D (built with asserts on), so a piece it would weld, hull or
// reject aborts this test rather than a level load.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/physics/ShapeCleaning.h"

namespace engine {
namespace {

using Outline = std::vector<Vec2>;

Outline RegularPolygon(int n, float r) {
  Outline out;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    out.emplace_back(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
  }
  return out;
}

Outline Star(int points, float outer, float inner) {
  Outline out;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = std::numbers::pi * i / points;
    const double r = i % 2 ? inner : outer;
    out.emplace_back(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
  }
  return out;
}

// A base 2*teeth wide and 1 high with teeth 1 wide and 2 tall on top, a gap of 1 after each; the first
// tooth's left side continues the base's, so (0, 1) is collinear.
Outline Comb(int teeth) {
  const float width = 2.0f * teeth;
  Outline out{{0, 0}, {width, 0}, {width, 1}};
  for (int t = teeth - 1; t >= 0; --t) {
    const float x = 2.0f * t;
    out.insert(out.end(), {{x + 1, 1}, {x + 1, 3}, {x, 3}, {x, 1}});
  }
  return out;
}

// A strip 10 long and `height` high whose top zigzags up by `tooth` every 0.5: thin ear triangles
// everywhere, the shape that tempts a decomposer into dropping slivers.
Outline ZigzagStrip(float height, float tooth) {
  Outline out{{0, 0}, {10, 0}};
  for (int i = 0; i <= 20; ++i) out.emplace_back(10 - 0.5f * i, height + (i % 2 ? tooth : 0.0f));
  return out;
}

// A unit square with a 0.2 square chamber in the middle, reached from the right by a neck of `width`.
Outline Keyhole(float width) {
  const float lo = 0.5f - width / 2, hi = 0.5f + width / 2;
  return {{0, 0},       {1, 0},       {1, lo},    {0.6f, lo}, {0.6f, 0.4f}, {0.4f, 0.4f},
          {0.4f, 0.6f}, {0.6f, 0.6f}, {0.6f, hi}, {1, hi},    {1, 1},       {0, 1}};
}

// Even-odd rule; the grid below never lands on an edge.
bool Inside(const Outline& poly, Vec2 q) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool IsConvexCcw(const Outline& piece) {
  for (size_t i = 0, n = piece.size(); i < n; ++i) {
    const Vec2 a = piece[i], b = piece[(i + 1) % n], c = piece[(i + 2) % n];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return false;
  }
  return true;
}

void ExpectBox2DKeeps(const Outline& piece) {
  std::vector<b2Vec2> verts;
  for (Vec2 v : piece) verts.emplace_back(v.x, v.y);
  b2PolygonShape shape;
  shape.Set(verts.data(), static_cast<int32>(verts.size()));
  ASSERT_EQ(shape.m_count, static_cast<int32>(piece.size())) << "Box2D hulled or welded the piece";
  for (const b2Vec2& v : verts) {
    bool found = false;
    for (int32 i = 0; i < shape.m_count; ++i)
      found |= shape.m_vertices[i].x == v.x && shape.m_vertices[i].y == v.y;
    EXPECT_TRUE(found) << "vertex (" << v.x << ", " << v.y << ") lost";
  }
}

struct PolygonCase {
  std::string label;
  Outline points;
  double area;         // of the intended shape; 0 means the input must be rejected
  size_t clean_count;  // vertices CleanPolygon should keep; 0 = not checked
  size_t max_pieces;
};

TEST(ShapeCleaning, DecomposesFileShapesIntoPiecesBox2DKeeps) {
  Outline l_shape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  Outline clockwise_l(l_shape.rbegin(), l_shape.rend());
  Outline collinear{{0, 0}, {0.25f, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.4f}};
  Outline near_dupes{{0, 0}, {0.001f, 0.0005f}, {1, 0}, {1, 1}, {0.9995f, 1.002f}, {0, 1}, {0, 0}};
  const int kTeeth = 12;
  const double circle_area = 0.5 * 40 * 4 * std::sin(2 * std::numbers::pi / 40);

  const std::vector<PolygonCase> cases = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0, 4, 1},
      {"concave L", l_shape, 3.0, 6, 2},
      {"clockwise L", clockwise_l, 3.0, 6, 2},
      {"U", {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 5.0, 8, 3},
      {"five-pointed star", Star(5, 2, 0.8f), 5 * 2 * 0.8 * std::sin(std::numbers::pi / 5), 10, 6},
      {"comb", Comb(kTeeth), 4.0 * kTeeth, 4 * kTeeth + 2, kTeeth + 2},
      {"near-duplicate points and closing repeat", near_dupes, 1.0, 4, 1},
      {"collinear runs", collinear, 1.0, 4, 1},
      {"thin zigzag strip", ZigzagStrip(0.02f, 0.004f), 10 * (0.02 + 0.004 / 2), 23, 12},
      {"40-gon circle", RegularPolygon(40, 2), circle_area, 40, 8},
      {"keyhole, 1 cm neck", Keyhole(0.01f), 1 - 0.4 * 0.01 - 0.2 * 0.2, 12, 6},
      {"tiny", {{0, 0}, {0.002f, 0}, {0.002f, 0.002f}, {0, 0.002f}}, 0, 0, 0},
      {"collinear only", {{0, 0}, {1, 0}, {2, 0}, {3, 0.001f}}, 0, 0, 0},
      {"keyhole, 3 mm neck (touches itself)", Keyhole(0.003f), 0, 0, 0},
      {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, 0, 0, 0},
      {"not finite", {{0, 0}, {1, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}}, 0, 0, 0},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Outline clean = CleanPolygon(c.points);
    const auto pieces = DecomposeConvex(c.points);
    if (c.area == 0) {
      EXPECT_TRUE(clean.empty());
      EXPECT_TRUE(pieces.empty());
      continue;
    }
    if (c.clean_count) {
      EXPECT_EQ(clean.size(), c.clean_count);
    }
    EXPECT_GT(PolygonArea(clean), 0.0f);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), c.max_pieces);

    double sum = 0;
    for (const Outline& piece : pieces) {
      ASSERT_GE(piece.size(), 3u);
      ASSERT_LE(piece.size(), static_cast<size_t>(kMaxPolygonVertices));
      EXPECT_TRUE(IsConvexCcw(piece));
      ExpectBox2DKeeps(piece);
      sum += PolygonArea(piece);
    }
    EXPECT_NEAR(sum, c.area, 1e-5 * c.area + 1e-6);

    // Exact cover: each interior sample lies in exactly one piece, each exterior one in none.
    float x0 = clean[0].x, x1 = x0, y0 = clean[0].y, y1 = y0;
    for (Vec2 v : clean)
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    int wrong = 0;
    for (int i = 0; i < 60; ++i) {
      for (int j = 0; j < 60; ++j) {
        const Vec2 q{x0 + (x1 - x0) * (i + 0.4142f) / 60, y0 + (y1 - y0) * (j + 0.7320f) / 60};
        int holders = 0;
        for (const Outline& piece : pieces) holders += Inside(piece, q);
        wrong += holders != (Inside(clean, q) ? 1 : 0);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ShapeCleaning, ChainsAndLoopsKeepTheirEndsAndSuitBox2D) {
  // A quarter arc sampled every ~3 mm: Box2D would assert on almost every pair.
  Outline arc;
  for (int i = 0; i <= 500; ++i) {
    const double a = 0.5 * std::numbers::pi * i / 500;
    arc.emplace_back(static_cast<float>(2 * std::cos(a)), static_cast<float>(2 * std::sin(a)));
  }
  Outline run{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2.002f, 0}, {3, 0}, {3, 1}, {3, 1.003f}};
  Outline doubling_back{{0, 0}, {2, 0}, {1, 0}};  // a chain may overlap itself, so the far end stays

  struct ChainCase {
    std::string label;
    Outline points;
    Outline expected;  // empty: only the Box2D and end checks apply
  };
  const std::vector<ChainCase> cases = {
      {"dense arc", arc, {}},
      {"repeats and collinear run", run, {{0, 0}, {3, 0}, {3, 1.003f}}},
      {"doubling back", doubling_back, {{0, 0}, {2, 0}, {1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Outline chain = CleanChain(c.points);
    ASSERT_GE(chain.size(), 2u);
    EXPECT_EQ(chain.front(), c.points.front());
    EXPECT_EQ(chain.back(), c.points.back());
    if (!c.expected.empty()) {
      EXPECT_EQ(chain, c.expected);
    }
    for (size_t i = 1; i < chain.size(); ++i) EXPECT_GT((chain[i] - chain[i - 1]).Length(), kLinearSlop);
    std::vector<b2Vec2> verts;
    for (Vec2 v : chain) verts.emplace_back(v.x, v.y);
    b2ChainShape shape;
    shape.CreateChain(verts.data(), static_cast<int32>(verts.size()), verts.front(), verts.back());
    EXPECT_EQ(shape.m_count, static_cast<int32>(chain.size()));
  }

  EXPECT_TRUE(CleanChain({{1, 1}, {1.004f, 1}, {1, 1.003f}}).empty());
  EXPECT_TRUE(CleanChain({{1, 1}}).empty());

  // A dense circle as a loop: the last point must also clear the first.
  const Outline loop = CleanLoop(RegularPolygon(3000, 1));
  ASSERT_GE(loop.size(), 3u);
  EXPECT_GT((loop.back() - loop.front()).Length(), kLinearSlop);
  std::vector<b2Vec2> verts;
  for (Vec2 v : loop) verts.emplace_back(v.x, v.y);
  b2ChainShape shape;
  shape.CreateLoop(verts.data(), static_cast<int32>(verts.size()));
  EXPECT_EQ(shape.m_count, static_cast<int32>(loop.size()) + 1);
  EXPECT_TRUE(CleanLoop({{0, 0}, {1, 0}, {2, 0}}).empty());
}

TEST(ShapeCleaning, EllipseOutlineFitsItsRadiiAndDecomposes) {
  const Outline ellipse = EllipsePolygon({3, -1}, 2, 0.5f, 24);
  ASSERT_EQ(ellipse.size(), 24u);
  for (Vec2 v : ellipse) {
    const float u = (v.x - 3) / 2, w = (v.y + 1) / 0.5f;
    EXPECT_NEAR(u * u + w * w, 1.0f, 1e-5f);
  }
  EXPECT_NEAR(PolygonArea(ellipse), 0.5 * 24 * 2 * 0.5 * std::sin(2 * std::numbers::pi / 24), 1e-4);
  double sum = 0;
  for (const Outline& piece : DecomposeConvex(ellipse)) {
    ExpectBox2DKeeps(piece);
    sum += PolygonArea(piece);
  }
  EXPECT_NEAR(sum, PolygonArea(ellipse), 1e-4);
  EXPECT_TRUE(EllipsePolygon({0, 0}, 0, 1, 16).empty());
  EXPECT_EQ(EllipsePolygon({0, 0}, 1, 1, 1).size(), 3u);
}

}  // namespace
}  // namespace engine
