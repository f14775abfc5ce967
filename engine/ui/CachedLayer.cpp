/*
 * Draws the children into a private list, keyed by change count, child count and rectangle, and
 * hands that list over only while no picture for the key is ready.
 */
#include "engine/ui/CachedLayer.h"

#include "engine/core/SceneObject.h"

namespace engine {

LayerKey CachedLayer::Key(const Rect& rect) const {
  return {changes_, Owner().Children().size(), rect};
}

void CachedLayer::OnDraw(DrawList& list) {
  UiPlacement placed;
  if (!BeginDraw(list, 0, placed)) return;
  const LayerKey key = Key(placed.rect);
  // Needed on both paths, as the children reach the screen through the layer.
  list.SkipDescendants();
  if (list.LayerReady(cache_, key)) {
    list.Layer(nullptr, &cache_, key);
    return;
  }
  children_.Clear();
  children_.SetSpriteSource(list.GetSpriteSource());
  for (const auto& child : Owner().Children()) DrawTree(*child);
  list.Layer(&children_, &cache_, key);
}

void CachedLayer::DrawTree(const SceneObject& object) {
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return;
  for (const auto& c : object.Components())
    if (c->IsActiveAndEnabled()) c->OnDraw(children_);
  // A component that asked to skip its descendants has dealt with them itself.
  if (children_.TakeSkipDescendants()) return;
  for (const auto& child : object.Children()) DrawTree(*child);
}

}  // namespace engine
