// Fills shapes as pixel rows: SDL's software rasteriser walks the whole bounding box of every triangle,
// and a call per triangle costs more than a small shape's rows. Assumes points in target pixels (y down)
// and a target size set before each frame; rows are sampled at pixel centres and a row's span covers the
// pixels whose centres lie inside, as the triangle rasteriser does, so the two paths agree at the edges.
// Consecutive rows of one colour go to the back end in one FillRects.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class SpanRasteriser {
 public:
  /// `before_rows` runs before each row is queued, so that what its owner queued earlier is drawn first.
  SpanRasteriser(RenderBackend& backend, std::function<void()> before_rows);

  /// The size of the target drawn to next; rows and spans off it are not drawn.
  void SetTarget(Vec2 size) { target_ = size; }
  /// Fills a simple polygon (concave allowed) as pixel rows; false (nothing drawn) for one too far out.
  bool FillPolygon(const Vec2* points, int count, const RenderVertex& colour);
  void FillCircle(Vec2 centre, float r, const RenderVertex& colour);
  /// Hands the queued rows to the back end.
  void Flush();

 private:
  struct Edge {
    float top, bottom;  // rows from `top` up to, not including, `bottom` cross it
    float x, slope;     // x at `top`, and per unit of y
  };

  /// The first pixel row on the target whose centre lies at or below `y` (0 for NaN).
  int ScreenRow(float y) const;
  void FillSpan(int row, float x0, float x1, const RenderVertex& colour);

  RenderBackend& backend_;
  std::function<void()> before_rows_;
  Vec2 target_;
  std::vector<Rect> spans_;  // pending rows of one colour, drawn by one FillRects
  RenderVertex span_colour_;
  std::vector<Edge> edges_;
  std::vector<float> crossings_;
};

}  // namespace engine
