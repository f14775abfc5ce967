/*
 * Scrolls by shifting the content's offsets and then pulling them back into range. The wheel, a
 * normalized position and ScrollIntoView all work out a delta and hand it to ScrollBy, which drops
 * disabled axes and ends in Clamp. Rectangles are read afresh each time, in canvas reference
 * pixels. Without a content object that has a RectTransform, nothing moves.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// How far the content's start must move so that it lies in its allowed range on one axis.
float ClampShift(float start, float size, float view_start, float view_size) {
  // A view of 300 at 0 with content of 1000 gives lowest -700, so a start of -800 is shifted by
  // 100. Content smaller than the view gives lowest = view_start, which pins it to the start. The
  // min with 0 also keeps the lower bound from exceeding the upper, as std::clamp requires.
  const float lowest = view_start + std::min(0.0f, view_size - size);
  return std::clamp(start, lowest, view_start) - start;
}

}  // namespace

RectTransform* ScrollRect::ContentRect() const {
  SceneObject* c = content.Get();
  return c ? c->GetComponent<RectTransform>() : nullptr;
}

Rect ScrollRect::ViewRect() const {
  return CanvasRectOf(viewport ? *viewport : Owner());
}

void ScrollRect::ScrollBy(Vec2 delta) {
  RectTransform* rt = ContentRect();
  if (!rt) return;
  const Vec2 move{horizontal ? delta.x : 0, vertical ? delta.y : 0};
  // Both offsets get the same move, so the content's size is unchanged.
  rt->offset_min += move;
  rt->offset_max += move;
  Clamp();
}

void ScrollRect::ScrollByWheel(float notches) {
  const float d = notches * wheel_step;
  // One wheel serves both axes: vertical wins when both are enabled.
  ScrollBy(vertical ? Vec2{0, d} : Vec2{d, 0});
}

void ScrollRect::Clamp() {
  RectTransform* rt = ContentRect();
  if (!rt) return;
  const Rect box = rt->CanvasRect(), view = ViewRect();
  const Vec2 shift{horizontal ? ClampShift(box.x, box.w, view.x, view.w) : 0,
                   vertical ? ClampShift(box.y, box.h, view.y, view.h) : 0};
  rt->offset_min += shift;
  rt->offset_max += shift;
}

float ScrollRect::NormalizedPosition() const {
  const RectTransform* rt = ContentRect();
  if (!rt) return 0;
  const Rect box = rt->CanvasRect(), view = ViewRect();
  const float start = vertical ? box.y : box.x, size = vertical ? box.h : box.w;
  const float view_start = vertical ? view.y : view.x, view_size = vertical ? view.h : view.w;
  const float range = size - view_size;
  // Content that fits its view has no range, so it reports 0 and the division by zero is avoided.
  return range > 0 ? std::clamp((view_start - start) / range, 0.0f, 1.0f) : 0.0f;
}

void ScrollRect::SetNormalizedPosition(float t) {
  const RectTransform* rt = ContentRect();
  if (!rt) return;
  const Rect box = rt->CanvasRect(), view = ViewRect();
  const float start = vertical ? box.y : box.x, size = vertical ? box.h : box.w;
  const float view_start = vertical ? view.y : view.x, view_size = vertical ? view.h : view.w;
  // With content 1000, view 300 at 0 and t = 0.5, the content's start should be at -350.
  const float target = view_start - std::clamp(t, 0.0f, 1.0f) * std::max(0.0f, size - view_size);
  ScrollBy(vertical ? Vec2{0, target - start} : Vec2{target - start, 0});
}

void ScrollRect::ScrollIntoView(const SceneObject& target) {
  const Rect r = CanvasRectOf(target), view = ViewRect();
  auto shift = [](float start, float size, float view_start, float view_size) {
    if (start < view_start) return view_start - start;
    // An item at 280 of size 50 in a view 0..300 moves by max(-280, -30) = -30. One of size 400 at
    // 20 moves by max(-20, -120) = -20, so an item too large for the view shows its start.
    if (start + size > view_start + view_size)
      return std::max(view_start - start, view_start + view_size - start - size);
    return 0.0f;
  };
  ScrollBy({shift(r.x, r.w, view.x, view.w), shift(r.y, r.h, view.y, view.h)});
}

}  // namespace engine
