/*
 * Computes rectangles on demand by climbing the parents, with nothing cached here. CanvasRectOf
 * recurses up to a canvas or the top of the tree, RectIn applies one level of anchors and offsets
 * on the way back, and ScreenRectOf scales the result.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

Rect ScreenAtScaleOne() {
  return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect ParentRectOf(const SceneObject& object) {
  return object.Parent() ? CanvasRectOf(*object.Parent()) : ScreenAtScaleOne();
}

}  // namespace

Rect RectTransform::RectIn(Rect parent) const {
  // Default anchors and offsets in a 400x300 parent at the origin give low (150, 100) and high
  // (250, 200), a centred 100x100 box.
  const Vec2 low{parent.x + parent.w * anchor_min.x + offset_min.x,
                 parent.y + parent.h * anchor_min.y + offset_min.y};
  const Vec2 high{parent.x + parent.w * anchor_max.x + offset_max.x,
                  parent.y + parent.h * anchor_max.y + offset_max.y};
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Rect CanvasRectOf(const SceneObject& object) {
  // A canvas ends the climb, so its own RectTransform and its parents play no part.
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->ReferenceRect();
  const Rect parent = ParentRectOf(object);
  const RectTransform* rt = object.GetComponent<RectTransform>();
  return rt ? rt->RectIn(parent) : parent;
}

Rect ScreenRectOf(const SceneObject& object) {
  const Canvas* canvas = CanvasOf(object);
  const float s = canvas ? canvas->ScaleFactor() : 1.0f;
  const Rect r = CanvasRectOf(object);
  return {r.x * s, r.y * s, r.w * s, r.h * s};
}

Rect RectTransform::ScreenRect() const {
  return ScreenRectOf(Owner());
}
Rect RectTransform::CanvasRect() const {
  return CanvasRectOf(Owner());
}

void RectTransform::SetSize(Vec2 size) {
  const Vec2 old = SizeDelta();
  // The pivot's distance from the anchor point. Offsets -50 and 50 with pivot 0.5 give 0, and a
  // new size of 200 then gives -100 and 100.
  const Vec2 at{offset_min.x + old.x * pivot.x, offset_min.y + old.y * pivot.y};
  offset_min = {at.x - size.x * pivot.x, at.y - size.y * pivot.y};
  offset_max = {at.x + size.x * (1 - pivot.x), at.y + size.y * (1 - pivot.y)};
}

void RectTransform::SetHeight(float height) {
  // Stretched anchors already supply this much height: with anchors 0 and 1 in a parent 300 tall,
  // a height of 500 needs a SizeDelta of 200.
  const float span = (anchor_max.y - anchor_min.y) * ParentRectOf(Owner()).h;
  SetSize({SizeDelta().x, height - span});
}

}  // namespace engine
