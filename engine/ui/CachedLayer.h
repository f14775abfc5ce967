// A UI object whose children are drawn as one picture: the renderer composes it from their items and
// draws it alone until it changes, so a row of many overlapping icons costs one blit a frame, however
// many there are. The picture is composed again when the owner calls Refresh (after changing what a
// child shows), when the number of children changes, or when the object moves or is resized on the
// screen. While the picture stands the children are neither placed nor drawn. A child the back end
// cannot compose (a text, a turned or scaled picture, a hardware renderer) has every child drawn alone.
#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class CachedLayer : public UiGraphic {
 public:
  /// Call after changing what a child shows (its colour, its sprite): the picture is composed again
  /// at the next draw.
  void Refresh() { ++changes_; }
  /// Whether the renderer behind `list` holds the picture for the object at `rect` (screen pixels).
  bool Ready(const DrawList& list, const Rect& rect) const { return list.LayerReady(cache_, Key(rect)); }

  /// The picture, or this frame's items of the children to compose it from.
  void OnDraw(DrawList& list) override;
  int HitLayer() const override { return -1; }

 private:
  LayerKey Key(const Rect& rect) const;
  void DrawTree(const SceneObject& object);

  uint64_t changes_ = 0;
  LayerCache cache_;
  DrawList children_;  // the children's items of the frame being drawn, while the picture is composed
};

}  // namespace engine
