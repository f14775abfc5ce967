// The geometry runs in double precision but only ever drops points, so every output coordinate is one of
// the input floats and Box2D sees exactly what was tested here. Decomposition ear-clips the cleaned outline,
// taking the best-shaped ear each time so that few slivers appear, then merges neighbouring pieces
// (Hertel-Mehlhorn) while the union stays strictly convex and within Box2D's vertex limit. The cost grows
// with the cube of the vertex count, which is fine for hand-drawn outlines of a few hundred points.
#include "engine/physics/ShapeCleaning.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace engine {

static_assert(kMaxPolygonVertices == b2_maxPolygonVertices);
static_assert(kLinearSlop == b2_linearSlop);

namespace {

// Box2D welds polygon points closer than half a slop; a whole slop keeps float rounding well clear of it.
constexpr double kWeldDistance = kLinearSlop;
// CreateChain asserts on neighbours closer than one slop.
constexpr double kChainWeldDistance = 2.0 * kLinearSlop;
// A point nearer than this to the line through its neighbours is treated as lying on it.
constexpr double kCollinearHeight = 0.5 * kLinearSlop;
// Box2D's gift-wrapping hull keeps a corner p -> v -> n when its float cross product (v - p) x (n - p) is
// positive. The differences of nearby floats are exact, so the product is off by at most a few parts in
// 2^24 of |v - p| |n - p|; a corner must turn by a hundred times that to be safe.
constexpr double kMinTurnSine = 1e-5;
// Box2D asserts when a piece's area is below FLT_EPSILON; this stays well above that.
constexpr double kMinPieceArea = 0.1 * kLinearSlop * kLinearSlop;
constexpr double kMinPolygonArea = kLinearSlop * kLinearSlop;

struct P {
  double x, y;
};

P ToP(Vec2 v) {
  return {v.x, v.y};
}
P Sub(P a, P b) {
  return {a.x - b.x, a.y - b.y};
}
double Cross(P a, P b) {
  return a.x * b.y - a.y * b.x;
}
double Dot(P a, P b) {
  return a.x * b.x + a.y * b.y;
}
double Dist(P a, P b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
// Twice the signed area of triangle (a, b, c); positive when it turns left.
double Turn(P a, P b, P c) {
  return Cross(Sub(b, a), Sub(c, a));
}

// Distance of v from the line through p and n; zero when p and n (nearly) coincide, so that a spike
// whose two sides meet again is treated as degenerate.
double Height(P p, P v, P n) {
  const double base = Dist(p, n);
  if (base < kWeldDistance) return 0.0;
  return std::abs(Turn(p, v, n)) / base;
}

double PointSegmentDistance(P q, P a, P b) {
  const P ab = Sub(b, a);
  const double len2 = Dot(ab, ab);
  double t = len2 > 0 ? Dot(Sub(q, a), ab) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return Dist(q, {a.x + ab.x * t, a.y + ab.y * t});
}

// Whether segments ab and cd come closer than `distance` (touching or crossing included).
bool SegmentsCloserThan(P a, P b, P c, P d, double distance) {
  // Most pairs are far apart, which their bounding boxes already show.
  if (std::min(c.x, d.x) - std::max(a.x, b.x) >= distance ||
      std::min(a.x, b.x) - std::max(c.x, d.x) >= distance ||
      std::min(c.y, d.y) - std::max(a.y, b.y) >= distance ||
      std::min(a.y, b.y) - std::max(c.y, d.y) >= distance)
    return false;
  const double o1 = Turn(a, b, c), o2 = Turn(a, b, d), o3 = Turn(c, d, a), o4 = Turn(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                   PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)}) < distance;
}

double SignedArea(const std::vector<P>& pts) {
  double twice = 0;
  for (size_t i = 0, n = pts.size(); i < n; ++i) twice += Cross(pts[i], pts[(i + 1) % n]);
  return 0.5 * twice;
}

// Also false for NaN, which fails every comparison.
bool AllInRange(const std::vector<Vec2>& points) {
  return std::all_of(points.begin(), points.end(), [](Vec2 v) {
    return std::fabs(v.x) <= kMaxShapeCoordinate && std::fabs(v.y) <= kMaxShapeCoordinate;
  });
}

// Keeps the first of each run of points closer than `distance`; with `closed`, the tail is also merged
// into the first point.
void WeldRuns(std::vector<Vec2>& pts, double distance, bool closed) {
  if (pts.empty()) return;
  std::vector<Vec2> out{pts.front()};
  for (size_t i = 1; i < pts.size(); ++i)
    if (Dist(ToP(pts[i]), ToP(out.back())) >= distance) out.push_back(pts[i]);
  if (closed) {
    while (out.size() > 1 && Dist(ToP(out.back()), ToP(out.front())) < distance) out.pop_back();
  } else if (out.back() != pts.back()) {
    // The last point is where the author ended the line: keep it rather than the point before it.
    while (out.size() > 1 && Dist(ToP(out.back()), ToP(pts.back())) < distance) out.pop_back();
    if (Dist(ToP(out.back()), ToP(pts.back())) >= distance) out.push_back(pts.back());
  }
  pts = std::move(out);
}

// Drops points lying on the line through their neighbours. `spikes` also drops points where the outline
// turns straight back on itself (zero area, fatal for a polygon, harmless for a chain).
void DropCollinear(std::vector<Vec2>& pts, bool closed, bool spikes) {
  bool changed = true;
  while (changed && pts.size() > 2) {
    changed = false;
    const size_t n = pts.size();
    const size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
    for (size_t i = first; i < last; ++i) {
      const P p = ToP(pts[(i + n - 1) % n]), v = ToP(pts[i]), nx = ToP(pts[(i + 1) % n]);
      if (Height(p, v, nx) >= kCollinearHeight) continue;
      if (!spikes && Dot(Sub(v, p), Sub(nx, v)) <= 0) continue;
      pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
      break;
    }
  }
}

bool SelfIntersects(const std::vector<P>& pts) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCloserThan(pts[i], pts[i + 1], pts[j], pts[(j + 1) % n], kWeldDistance)) return true;
    }
  }
  return false;
}

std::vector<P> Gather(const std::vector<P>& pts, const std::vector<int>& idx) {
  std::vector<P> out;
  out.reserve(idx.size());
  for (int i : idx) out.push_back(pts[static_cast<size_t>(i)]);
  return out;
}

bool ClearlyLeft(P p, P v, P n) {
  return Turn(p, v, n) > kMinTurnSine * Dist(v, p) * Dist(n, p);
}

// A piece b2PolygonShape::Set keeps exactly: 3..8 distinct points, every corner turning left clearly,
// winding once, with an area well above Box2D's floor.
bool IsSafePiece(const std::vector<P>& piece) {
  const size_t n = piece.size();
  if (n < 3 || n > static_cast<size_t>(kMaxPolygonVertices)) return false;
  double turning = 0;
  for (size_t i = 0; i < n; ++i) {
    const P p = piece[(i + n - 1) % n], v = piece[i], nx = piece[(i + 1) % n];
    if (!ClearlyLeft(p, v, nx)) return false;
    turning += std::atan2(Cross(Sub(v, p), Sub(nx, v)), Dot(Sub(v, p), Sub(nx, v)));
    for (size_t j = i + 1; j < n; ++j)
      if (Dist(v, piece[j]) < kWeldDistance) return false;
  }
  return std::abs(turning - 2 * std::numbers::pi) < 1e-6 && SignedArea(piece) >= kMinPieceArea;
}

bool InsideOrOn(P q, P a, P b, P c) {
  return Turn(a, b, q) >= 0 && Turn(b, c, q) >= 0 && Turn(c, a, q) >= 0;
}

// Ear clipping over vertex indices of a clean counter-clockwise polygon. Each ring position carries a
// priority, recomputed only for the neighbours of a removed vertex: removing one never blocks an ear, and
// (points on a triangle's edge aside) only a dent can block one, so the others keep theirs. All are
// recomputed once before giving up. Returns false when no ear can be found although area remains (only
// numerically hopeless input).
bool Triangulate(const std::vector<P>& pts, std::vector<std::vector<int>>& triangles) {
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  auto at = [&](size_t k) { return pts[static_cast<size_t>(ring[k])]; };

  // Highest first: a vertex on its neighbours' line is dropped, as it adds nothing to the rest of the
  // ring; an ear bending out too little for Box2D to keep as a corner is cut off at once, as a sliver
  // that merging can absorb; then ears by shape (at most sqrt(3)/2). A dent or a blocked ear is -1: a
  // slight dent stays until its neighbours change, since cutting it off would overlap earlier triangles.
  constexpr double kDrop = 3, kSliver = 2, kNone = -1;
  auto priority = [&](size_t k) {
    const size_t n = ring.size(), prev = (k + n - 1) % n, next = (k + 1) % n;
    const P a = at(prev), b = at(k), c = at(next);
    const double twice_area = Turn(a, b, c);
    if (twice_area == 0) return kDrop;
    if (twice_area < 0) return kNone;
    for (size_t m = 0; m < n; ++m)
      if (m != k && m != prev && m != next && InsideOrOn(at(m), a, b, c)) return kNone;
    if (!ClearlyLeft(a, b, c)) return kSliver;
    const double longest = std::max({Dist(a, b), Dist(b, c), Dist(c, a)});
    return twice_area / (longest * longest);
  };
  std::vector<double> priorities(ring.size());
  auto refresh_all = [&] {
    for (size_t k = 0; k < ring.size(); ++k) priorities[k] = priority(k);
  };
  auto best = [&] {
    return static_cast<size_t>(std::max_element(priorities.begin(), priorities.end()) - priorities.begin());
  };

  refresh_all();
  while (ring.size() > 3) {
    size_t k = best();
    if (priorities[k] == kNone) {
      refresh_all();
      k = best();
      if (priorities[k] == kNone) return std::abs(SignedArea(Gather(pts, ring))) < kMinPieceArea;
    }
    const size_t n = ring.size();
    const bool drop = priorities[k] == kDrop;
    if (!drop) triangles.push_back({ring[(k + n - 1) % n], ring[k], ring[(k + 1) % n]});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
    priorities.erase(priorities.begin() + static_cast<std::ptrdiff_t>(k));
    const size_t prev = (k + n - 2) % (n - 1), next = k % (n - 1);
    priorities[prev] = priority(prev);
    priorities[next] = priority(next);
  }
  if (ring.size() == 3) triangles.push_back(ring);
  return true;
}

// Joins two counter-clockwise index rings across their shared edge a->b (in `first`; b->a in `second`).
std::vector<int> Join(const std::vector<int>& first, const std::vector<int>& second, int a, int b) {
  auto rotated = [](const std::vector<int>& ring, int start) {
    std::vector<int> out(ring);
    std::rotate(out.begin(), std::find(out.begin(), out.end(), start), out.end());
    return out;
  };
  std::vector<int> joined = rotated(first, b);       // b ... a
  const std::vector<int> tail = rotated(second, a);  // a ... b
  joined.insert(joined.end(), tail.begin() + 1, tail.end() - 1);
  return joined;
}

// Hertel-Mehlhorn: removes shared edges while the merged piece stays safe for Box2D.
std::vector<std::vector<int>> MergePieces(const std::vector<P>& pts, std::vector<std::vector<int>> pieces) {
  // Directed edge (its two vertex indices in one key) -> the piece holding it; only looked up, so any
  // exact map gives the same pieces, and a hashed one spares a tree node per edge.
  std::unordered_map<uint64_t, size_t> owner;
  owner.reserve(pieces.size() * 3);
  auto key = [](int a, int b) { return uint64_t{static_cast<uint32_t>(a)} << 32 | static_cast<uint32_t>(b); };
  auto each_edge = [](const std::vector<int>& ring, auto&& fn) {
    for (size_t e = 0; e < ring.size(); ++e) fn(ring[e], ring[(e + 1) % ring.size()]);
  };
  for (size_t p = 0; p < pieces.size(); ++p)
    each_edge(pieces[p], [&](int a, int b) { owner[key(a, b)] = p; });
  std::vector<bool> alive(pieces.size(), true);

  for (bool merged = true; merged;) {
    merged = false;
    for (size_t p = 0; p < pieces.size(); ++p) {
      if (!alive[p]) continue;
      for (size_t e = 0; e < pieces[p].size(); ++e) {
        const int a = pieces[p][e], b = pieces[p][(e + 1) % pieces[p].size()];
        const auto it = owner.find(key(b, a));
        if (it == owner.end() || it->second == p || !alive[it->second]) continue;
        const size_t q = it->second;
        std::vector<int> joined = Join(pieces[p], pieces[q], a, b);
        if (!IsSafePiece(Gather(pts, joined))) continue;
        each_edge(pieces[p], [&](int u, int v) { owner.erase(key(u, v)); });
        each_edge(pieces[q], [&](int u, int v) { owner.erase(key(u, v)); });
        each_edge(joined, [&](int u, int v) { owner[key(u, v)] = p; });
        pieces[p] = std::move(joined);
        alive[q] = false;
        merged = true;
        e = static_cast<size_t>(-1);  // the ring changed: look at its edges again
      }
    }
  }
  std::vector<std::vector<int>> out;
  for (size_t p = 0; p < pieces.size(); ++p)
    if (alive[p]) out.push_back(std::move(pieces[p]));
  return out;
}

std::vector<Vec2> ToVec2(const std::vector<P>& pts) {
  std::vector<Vec2> out;
  out.reserve(pts.size());
  for (P p : pts) out.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
  return out;
}

}  // namespace

float PolygonArea(const std::vector<Vec2>& points) {
  std::vector<P> pts;
  pts.reserve(points.size());
  for (Vec2 v : points) pts.push_back(ToP(v));
  return static_cast<float>(SignedArea(pts));
}

std::vector<Vec2> CleanPolygon(const std::vector<Vec2>& points) {
  if (points.size() < 3 || !AllInRange(points)) return {};
  std::vector<Vec2> pts = points;
  for (size_t before = 0; before != pts.size() && pts.size() >= 3;) {
    before = pts.size();
    WeldRuns(pts, kWeldDistance, true);
    DropCollinear(pts, true, true);
  }
  if (pts.size() < 3) return {};

  std::vector<P> dp;
  dp.reserve(pts.size());
  for (Vec2 v : pts) dp.push_back(ToP(v));
  const double area = SignedArea(dp);
  if (std::abs(area) < kMinPolygonArea || SelfIntersects(dp)) return {};
  if (area < 0) std::reverse(pts.begin(), pts.end());
  return pts;
}

std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& points) {
  const std::vector<Vec2> clean = CleanPolygon(points);
  if (clean.empty()) return {};
  std::vector<P> pts;
  pts.reserve(clean.size());
  for (Vec2 v : clean) pts.push_back(ToP(v));
  if (IsSafePiece(pts)) return {clean};

  std::vector<std::vector<int>> triangles;
  if (!Triangulate(pts, triangles)) return {};
  std::vector<std::vector<Vec2>> out;
  for (const auto& piece : MergePieces(pts, std::move(triangles))) {
    std::vector<P> corners = Gather(pts, piece);
    if (IsSafePiece(corners)) out.push_back(ToVec2(corners));
  }
  return out;
}

std::vector<Vec2> CleanChain(const std::vector<Vec2>& points) {
  if (!AllInRange(points)) return {};
  std::vector<Vec2> pts = points;
  WeldRuns(pts, kChainWeldDistance, false);
  DropCollinear(pts, false, false);
  if (pts.size() < 2) return {};
  return pts;
}

std::vector<Vec2> CleanLoop(const std::vector<Vec2>& points) {
  if (!AllInRange(points)) return {};
  std::vector<Vec2> pts = points;
  for (size_t before = 0; before != pts.size() && pts.size() >= 3;) {
    before = pts.size();
    WeldRuns(pts, kChainWeldDistance, true);
    DropCollinear(pts, true, false);
  }
  if (pts.size() < 3) return {};
  return pts;
}

std::vector<Vec2> EllipsePolygon(Vec2 center, float rx, float ry, int segments) {
  if (!(rx > 0) || !(ry > 0)) return {};
  const int n = std::max(segments, 3);
  std::vector<Vec2> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double angle = 2 * std::numbers::pi * i / n;
    out.emplace_back(static_cast<float>(center.x + rx * std::cos(angle)),
                     static_cast<float>(center.y + ry * std::sin(angle)));
  }
  return out;
}

}  // namespace engine
