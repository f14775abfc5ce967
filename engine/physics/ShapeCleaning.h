// Makes outlines read from files safe for Debian's Box2D 2.4, which is built with asserts on: a polygon of
// more than 8 vertices, points it would weld (closer than half a linear slop), a piece left with fewer than
// 3 points, or chain vertices closer than the linear slop all abort the program, and b2PolygonShape::Set
// silently takes the convex hull of a concave outline. Everything here is a pure function on world-unit
// points (1 unit = 1 m) and does not include Box2D; ShapeCleaning.cpp checks the constants against it.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Box2D's b2_maxPolygonVertices.
inline constexpr int kMaxPolygonVertices = 8;
/// Box2D's b2_linearSlop, in world units.
inline constexpr float kLinearSlop = 0.005f;
/// No shape point lies further from its body than this (100 km). Box2D is made for a world of a few
/// kilometres; far beyond it floats lose centimetres, and the area and inertia of a shape overflow.
inline constexpr float kMaxShapeCoordinate = 1e5f;

/// Signed area of a closed outline: positive when counter-clockwise (y up).
float PolygonArea(const std::vector<Vec2>& points);

/// Turns a closed outline into a simple counter-clockwise polygon with no points closer than a linear
/// slop, no collinear points or zero-width spikes and no closing duplicate; it may keep any number of
/// vertices. Returns empty for non-finite, degenerate, tiny or self-intersecting (or self-touching) input,
/// and for points beyond kMaxShapeCoordinate.
std::vector<Vec2> CleanPolygon(const std::vector<Vec2>& points);

/// Cleans the outline (CleanPolygon), then splits it into convex counter-clockwise pieces of 3 to
/// kMaxPolygonVertices vertices that b2PolygonShape::Set keeps exactly as given. The pieces cover the
/// cleaned polygon; slivers Box2D would reject are dropped. Returns empty when cleaning rejects the input.
/// Move points into the body's frame before decomposing, not after: shifting the pieces rounds the floats
/// again, after which Box2D may hull away a nearly straight corner (harmless, but no longer exact).
std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& points);

/// Makes an open polyline fit for b2ChainShape::CreateChain: merges points closer than twice the linear
/// slop (keeping both end points where possible), drops repeated and collinear interior points. Returns
/// empty when fewer than 2 points remain or a point is not finite or beyond kMaxShapeCoordinate.
std::vector<Vec2> CleanChain(const std::vector<Vec2>& points);

/// The closed-loop counterpart of CleanChain for b2ChainShape::CreateLoop (no closing duplicate, the
/// last point also kept clear of the first). Returns empty when fewer than 3 points remain.
std::vector<Vec2> CleanLoop(const std::vector<Vec2>& points);

/// Counter-clockwise outline of an axis-aligned ellipse with `segments` vertices (at least 3), starting
/// on the +x axis. Returns empty when a radius is not positive. Feed it to DecomposeConvex.
std::vector<Vec2> EllipsePolygon(Vec2 center, float rx, float ry, int segments = 32);

}  // namespace engine
