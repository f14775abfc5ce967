// How a button chosen by keyboard or gamepad navigation is drawn (see Button): the ring and plate behind
// its own image, and which colour its image and the marks inside it take.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Button;
class DrawList;
class SceneObject;

/// Width of the dark ring around a highlighted button, in reference pixels.
inline constexpr float kHighlightRing = 5;

/// The colour `button`'s own image is drawn in while it shows its highlight (`alpha` kept): the fill for
/// a button with a background, the ink for a glyph button.
Color HighlightedImageColor(const Button& button, float alpha);
/// Draws, under `button`'s own image at `rect` (pixels, `scale` pixels per reference pixel), the ring and,
/// for a glyph button, the filled plate.
void DrawHighlightPlate(DrawList& list, const Button& button, Rect rect, float scale);
/// An icon this close to white is a mark that takes the ink inside a highlighted button; a coloured
/// picture (a world's image, a star) keeps its colours.
bool IsWhiteMark(Color color);
/// The ink (`color`'s alpha kept) for a text or a white icon inside a button that shows its highlight;
/// nothing when the nearest button above `mark` does not show it.
std::optional<Color> HighlightInkFor(const SceneObject& mark, Color color);

}  // namespace engine
