/*
 * Draws a non-empty, visible label on layer 1, above its own object's picture, in a highlighted
 * button's ink if one applies.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Highlight.h"

namespace engine {

void Text::OnDraw(DrawList& list) {
  if (text.empty() || color.a <= 0) return;
  UiPlacement placed;
  if (!BeginDraw(list, 1, placed)) return;
  list.Text(text, placed.rect, font_size * placed.scale, HighlightInkFor(Owner(), color).value_or(color),
            align_h, align_v, &cache_);
}

}  // namespace engine
