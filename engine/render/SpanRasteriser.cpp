#include "engine/render/SpanRasteriser.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// The smallest whole number at or above `v`, for `v` well inside int range (std::ceil is a library call
// on the baseline x86-64 target).
int CeilToInt(float v) {
  const int i = static_cast<int>(v);
  return i + (static_cast<float>(i) < v ? 1 : 0);
}

}  // namespace

SpanRasteriser::SpanRasteriser(RenderBackend& backend, std::function<void()> before_rows)
    : backend_(backend), before_rows_(std::move(before_rows)) {}

void SpanRasteriser::Flush() {
  if (!spans_.empty()) backend_.FillRects(spans_.data(), static_cast<int>(spans_.size()), span_colour_);
  spans_.clear();
}

// Pixel rows are sampled at their centres, and a row's span covers the pixels whose centres lie
// inside, as the triangle rasteriser does; rows and spans off the target are not drawn.
int SpanRasteriser::ScreenRow(float y) const {
  return y > 0.5f ? CeilToInt(std::min(y - 0.5f, target_.y)) : 0;
}

void SpanRasteriser::FillSpan(int row, float x0, float x1, const RenderVertex& colour) {
  if (!(x1 > x0)) return;
  const int left = CeilToInt(std::clamp(x0 - 0.5f, 0.0f, target_.x));
  const int right = CeilToInt(std::clamp(x1 - 0.5f, 0.0f, target_.x));
  if (right <= left) return;
  if (!spans_.empty() && !(colour.r == span_colour_.r && colour.g == span_colour_.g &&
                           colour.b == span_colour_.b && colour.a == span_colour_.a))
    Flush();
  before_rows_();
  span_colour_ = colour;
  spans_.push_back({static_cast<float>(left), static_cast<float>(row), static_cast<float>(right - left), 1});
}

bool SpanRasteriser::FillPolygon(const Vec2* points, int count, const RenderVertex& colour) {
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
  }
  // False for NaN and for shapes beyond any int of rows.
  if (!(x0 <= x1) || !(y0 > -1e7f && y1 < 1e7f)) return false;
  // Wholly beside, above or below the target: no row or span to walk (its pixels would all be clamped away).
  if (x1 < 0 || x0 > target_.x || y1 < 0 || y0 > target_.y) return true;
  edges_.clear();
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const Vec2 a = points[j], b = points[i];
    if (a.y == b.y) continue;
    const Vec2 top = a.y < b.y ? a : b, bottom = a.y < b.y ? b : a;
    edges_.push_back({top.y, bottom.y, top.x, (bottom.x - top.x) / (bottom.y - top.y)});
  }
  const int first = ScreenRow(y0), last = ScreenRow(y1);
  for (int row = first; row < last; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    crossings_.clear();
    for (const Edge& e : edges_)
      if (y >= e.top && y < e.bottom) crossings_.push_back(e.x + (y - e.top) * e.slope);
    if (crossings_.size() == 2) {
      FillSpan(row, std::min(crossings_[0], crossings_[1]), std::max(crossings_[0], crossings_[1]), colour);
      continue;
    }
    std::sort(crossings_.begin(), crossings_.end());
    for (size_t k = 0; k + 1 < crossings_.size(); k += 2)
      FillSpan(row, crossings_[k], crossings_[k + 1], colour);
  }
  return true;
}

void SpanRasteriser::FillCircle(Vec2 centre, float r, const RenderVertex& colour) {
  const int first = ScreenRow(centre.y - r), last = ScreenRow(centre.y + r);
  for (int row = first; row < last; ++row) {
    const float dy = static_cast<float>(row) + 0.5f - centre.y;
    const float half = std::sqrt(std::max(r * r - dy * dy, 0.0f));
    FillSpan(row, centre.x - half, centre.x + half, colour);
  }
}

}  // namespace engine
