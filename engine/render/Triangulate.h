// Triangulation of simple polygons for drawing: ear clipping on an index ring. The physics side
// decomposes outlines into convex pieces for Box2D; drawing only needs triangles, every frame, without
// allocating, so it has its own small triangulator over caller-owned scratch buffers.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Appends index triples (into `points`, offset by `base`) covering the simple polygon `points` (either
/// winding, concave allowed) to `out`. `ring` is scratch. Returns false when it ran out of ears (a
/// self-intersecting outline); what remained is then fanned, so something is still drawn.
bool Triangulate(const Vec2* points, int count, int base, std::vector<int>& ring, std::vector<int>& out);

}  // namespace engine
