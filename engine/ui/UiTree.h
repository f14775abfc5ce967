// Where a UI element sits: its canvas, its screen rectangle, its drawing order inside the canvas and
// the scroll-view viewports that clip it. WalkCanvas answers for a whole canvas tree in one top-down
// pass (drawing, hit tests, navigation); the single-object functions answer for one element by walking
// up from it, and give the same results. Nothing here is kept between calls, so a resize, a
// re-parenting or a panel shown or hidden never leaves a stale answer. Nested canvases are not
// supported: a canvas's tree holds no other canvas.
#pragma once

#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

struct UiPlacement {
  Rect rect;             // screen pixels
  Rect clip;             // screen pixels, when `clipped`
  bool clipped = false;  // inside the viewport of a scroll view
  int index = 0;         // depth-first position among the canvas tree's active objects; the root is 0
  float scale = 1;       // screen pixels per reference pixel
};

/// The nearest Canvas on the object or an ancestor, or nullptr.
Canvas* CanvasOf(const SceneObject& object);
/// The object's placement under `canvas`, found by walking up from it.
UiPlacement PlaceAlone(const SceneObject& object, const Canvas& canvas);
/// UiPlacement::index of one object: later means drawn later, so on top.
int UiDrawIndex(const SceneObject& object);
/// The intersection of the viewports of the scroll views the object sits in; false when none clips it.
bool UiClipRect(const SceneObject& object, Rect& clip);

namespace ui_walk {

// Viewports of scroll views above the current object, whose descendants they clip once reached.
struct Viewports {
  const SceneObject* viewport;
  const Viewports* outer;
};

// A visitor returning bool says whether to go on into the object's children.
template <class Visit>
bool Descend(Visit& visit, SceneObject& object, const UiPlacement& placement) {
  if constexpr (std::is_same_v<std::invoke_result_t<Visit&, SceneObject&, const UiPlacement&>, bool>) {
    return visit(object, placement);
  } else {
    visit(object, placement);
    return true;
  }
}

template <class Visit>
void Walk(SceneObject& object, Rect parent_ref, UiPlacement inherited, const Viewports* pending, int& index,
          Visit& visit) {
  if (!object.ActiveInHierarchy()) return;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  const Rect ref = rt ? rt->RectIn(parent_ref) : parent_ref;
  UiPlacement here = inherited;
  here.index = index++;
  here.rect = {ref.x * here.scale, ref.y * here.scale, ref.w * here.scale, ref.h * here.scale};
  if (!Descend(visit, object, here)) return;
  UiPlacement below = here;
  for (const Viewports* v = pending; v; v = v->outer)
    if (v->viewport == &object) {
      below.clip = below.clipped ? Intersect(below.clip, here.rect) : here.rect;
      below.clipped = true;
      break;
    }
  Viewports mine{nullptr, pending};
  if (const ScrollRect* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->IsEnabled()) {
    const SceneObject* viewport = scroll->viewport ? scroll->viewport.Get() : &object;
    if (viewport == &object) {
      below.clip = below.clipped ? Intersect(below.clip, here.rect) : here.rect;
      below.clipped = true;
    } else {
      mine.viewport = viewport;
    }
  }
  for (const auto& child : object.Children())
    Walk(*child, ref, below, mine.viewport ? &mine : pending, index, visit);
}

}  // namespace ui_walk

/// Visits the canvas root `root` and every active object below it, in drawing order, with its
/// placement: visit(SceneObject&, const UiPlacement&). The visitor must not change the tree. A visitor
/// that returns false for an object skips its children, which then take no indices.
template <class Visit>
void WalkCanvas(SceneObject& root, const Canvas& canvas, Visit&& visit) {
  if (!root.ActiveInHierarchy()) return;
  UiPlacement top;
  top.scale = canvas.ScaleFactor();
  const Rect screen = canvas.ReferenceRect();
  top.rect = {0, 0, screen.w * top.scale, screen.h * top.scale};
  int index = 1;
  if (!ui_walk::Descend(visit, root, top)) return;
  for (const auto& child : root.Children()) ui_walk::Walk(*child, screen, top, nullptr, index, visit);
}

}  // namespace engine
