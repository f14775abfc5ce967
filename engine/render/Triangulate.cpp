#include "engine/render/Triangulate.h"

namespace engine {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

bool Triangulate(const Vec2* points, int count, int base, std::vector<int>& ring, std::vector<int>& out) {
  if (count < 3) return true;
  double area = 0;
  for (int i = 0, j = count - 1; i < count; j = i++)
    area += static_cast<double>(points[j].x) * points[i].y - static_cast<double>(points[i].x) * points[j].y;
  ring.clear();
  // Work counter-clockwise whatever the input's winding.
  for (int i = 0; i < count; ++i) ring.push_back(area >= 0 ? i : count - 1 - i);

  int n = count;
  int i = 0;
  int misses = 0;  // consecutive vertices that were not ears; a whole lap of misses means no ear is left
  while (n > 3) {
    const int ip = ring[(i + n - 1) % n], ic = ring[i % n], in = ring[(i + 1) % n];
    const Vec2 a = points[ip], b = points[ic], c = points[in];
    const float turn = Cross(a, b, c);
    bool ear = turn > 0;
    if (ear)
      for (int k = 0; k < n; ++k) {
        const int v = ring[k];
        if (v == ip || v == ic || v == in) continue;
        const Vec2 p = points[v];
        // Only reflex vertices can lie inside an ear; a shared position (a touching vertex) does not count.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) {
          ear = false;
          break;
        }
      }
    if (ear || (turn == 0 && misses >= n)) {
      // A flat vertex (turn 0) adds no area: drop it once no true ear is left.
      if (ear) out.insert(out.end(), {base + ip, base + ic, base + in});
      ring.erase(ring.begin() + (i % n));
      --n;
      misses = 0;
      i = (i + n - 1) % n;
      continue;
    }
    if (++misses > 2 * n) {
      for (int k = 1; k + 1 < n; ++k)
        out.insert(out.end(), {base + ring[0], base + ring[k], base + ring[k + 1]});
      return false;
    }
    i = (i + 1) % n;
  }
  out.insert(out.end(), {base + ring[0], base + ring[1], base + ring[2]});
  return true;
}

}  // namespace engine
