/*
 * Decides whether an element draws and prepares the draw list for it. It takes the placement
 * stamped by the canvas pass when that is current, or else works out its own. The list's sort key
 * and clip are set only once the element is known to be visible.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/Time.h"
#include "engine/render/DrawList.h"

namespace engine {

bool UiGraphic::BeginDraw(DrawList& list, int layer, UiPlacement& out) const {
  if (!IsActiveAndEnabled()) return false;
  const Canvas* stamped = stamp_canvas_.Get();
  // A stamp from an earlier frame, or from an earlier pass of the same frame, may hold an old
  // position.
  const bool fresh = stamped && stamp_frame_ == Time::FrameCount() && stamped->pass_ == stamp_pass_;
  const Canvas* canvas = fresh ? stamped : CanvasOf(Owner());
  if (!canvas || !canvas->IsEnabled()) return false;
  out = fresh ? stamped_ : PlaceAlone(Owner(), *canvas);
  if (out.clipped) {
    const Rect visible = Intersect(out.clip, out.rect);
    if (visible.w <= 0 || visible.h <= 0) return false;  // scrolled out of its viewport
  }
  // Doubling leaves a slot for the text layer: index 3 gives 6 for a picture and 7 for a text, and
  // index 4 starts at 8.
  list.SetSort(DrawSpace::kScreen, canvas->sorting_order, out.index * 2 + layer);
  if (out.clipped) list.SetClip(out.clip);
  return true;
}

}  // namespace engine
