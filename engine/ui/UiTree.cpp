/*
 * Places one element by climbing its parent chain, with PlaceAlone gathering the rectangle, clip,
 * drawing index and scale. The index counts the active objects drawn earlier; the clip narrows
 * with each enclosing viewport. Both climbs end at a canvas or at the top of the tree.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

namespace engine {
namespace {

int ActiveCount(const SceneObject& object) {
  if (!object.ActiveInHierarchy()) return 0;
  int n = 1;
  for (const auto& child : object.Children()) n += ActiveCount(*child);
  return n;
}

bool IsStrictAncestor(const SceneObject& ancestor, const SceneObject& object) {
  for (const SceneObject* at = object.Parent(); at; at = at->Parent())
    if (at == &ancestor) return true;
  return false;
}

}  // namespace

Canvas* CanvasOf(const SceneObject& object) {
  return object.GetComponentInParent<Canvas>();
}

UiPlacement PlaceAlone(const SceneObject& object, const Canvas& canvas) {
  UiPlacement p;
  p.rect = ScreenRectOf(object);
  p.clipped = UiClipRect(object, p.clip);
  p.index = UiDrawIndex(object);
  p.scale = canvas.ScaleFactor();
  return p;
}

int UiDrawIndex(const SceneObject& object) {
  // preorder(o) = preorder(parent) + 1 + the active objects in the subtrees of o's earlier siblings.
  int index = 0;
  // If A and its one child are active and precede B under the canvas root, B gets 1 + 2 = 3; an
  // inactive sibling adds 0.
  for (const SceneObject* at = &object; at->Parent() && !at->GetComponent<Canvas>(); at = at->Parent()) {
    ++index;
    for (const auto& sibling : at->Parent()->Children()) {
      if (sibling.get() == at) break;
      index += ActiveCount(*sibling);
    }
  }
  return index;
}

bool UiClipRect(const SceneObject& object, Rect& clip) {
  bool clipped = false;
  for (const SceneObject* at = object.Parent(); at; at = at->Parent()) {
    if (const ScrollRect* scroll = at->GetComponent<ScrollRect>(); scroll && scroll->IsEnabled()) {
      const SceneObject* viewport = scroll->viewport ? scroll->viewport.Get() : at;
      // Only objects strictly below the viewport are clipped, so the viewport itself and its
      // siblings are not.
      if ((viewport == at || IsStrictAncestor(*at, *viewport)) && IsStrictAncestor(*viewport, object)) {
        const Rect r = ScreenRectOf(*viewport);
        // The first viewport overwrites whatever the caller left in clip.
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
      }
    }
    if (at->GetComponent<Canvas>()) break;
  }
  return clipped;
}

}  // namespace engine
