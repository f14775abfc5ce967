/*
 * Settles the image's colour, then appends one quad for it: a button on the same object tints or
 * highlights it, and without one a near-white image takes the ink of a highlighted button above.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Button.h"
#include "engine/ui/Highlight.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::OnDraw(DrawList& list) {
  UiPlacement placed;
  if (!BeginDraw(list, 0, placed)) return;
  Color c = color;
  if (const Button* button = Owner().GetComponent<Button>(); button && button->IsEnabled()) {
    if (button->ShowsHighlight()) {
      // Appended before the quad, so it lies beneath it.
      DrawHighlightPlate(list, *button, placed.rect, placed.scale);
      c = HighlightedImageColor(*button, c.a);
    } else {
      const Color tint = button->Tint();
      c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
  } else if (IsWhiteMark(c)) {
    c = HighlightInkFor(Owner(), c).value_or(c);
  }
  if (c.a <= 0) return;
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
  const Pose2D world = Owner().WorldPose();
  Pose2D pose;
  // The quad is positioned by its pivot: a rectangle at x 20, 100 wide, with pivot 0.25 gives 45.
  pose.position = {placed.rect.x + placed.rect.w * pivot.x, placed.rect.y + placed.rect.h * pivot.y};
  pose.rotation = -world.rotation;  // counter-clockwise degrees, as everywhere; the screen's y points down
  pose.scale = world.scale;
  list.Quad(sprite ? &sprite : nullptr, pose, {placed.rect.w, placed.rect.h}, pivot, c);
  list.Items().back().preserve_aspect = preserve_aspect && static_cast<bool>(sprite);
}

}  // namespace engine
