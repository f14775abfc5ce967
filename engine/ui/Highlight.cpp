/*
 * Chooses the colours of a highlighted button and appends the shapes behind it as polygons. The
 * choice turns on the button's direct children: if an active one has an image or a text, the
 * button's own image is a background and takes the fill; if none has, that image is itself the
 * mark and takes the ink, over a filled plate. Marks deeper inside look upward to their nearest
 * button for the ink.
 */
#include "engine/ui/Highlight.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr int kCornerSteps = 6;
constexpr float kWhiteMark = 0.85f;

Color WithAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}

/// A glyph button draws nothing but its own image: no active child with an image or a text.
bool IsGlyph(const SceneObject& object) {
  for (const auto& child : object.Children())
    if (child->ActiveSelf() && (child->GetComponent<Image>() || child->GetComponent<Text>())) return false;
  return true;
}

void RoundedRect(DrawList& list, Rect r, float radius, Color color) {
  // A radius above half a side would make the corner centres cross.
  radius = std::min({radius, r.w / 2, r.h / 2});
  std::vector<Vec2>& points = list.BeginPolygon(color);
  const Vec2 centres[] = {{r.x + r.w - radius, r.y + radius},
                          {r.x + r.w - radius, r.y + r.h - radius},
                          {r.x + radius, r.y + r.h - radius},
                          {r.x + radius, r.y + radius}};
  for (int corner = 0; corner < 4; ++corner)
    for (int step = 0; step <= kCornerSteps; ++step) {
      // Corner 0 runs from -90 to 0 degrees, which with y pointing down is from top to right, so
      // the centres must stay in clockwise order from the top right.
      const float angle =
          (corner - 1 + static_cast<float>(step) / kCornerSteps) * std::numbers::pi_v<float> / 2;
      points.push_back(
          {centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
    }
}

Rect Grown(Rect r, float by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

}  // namespace

Color HighlightedImageColor(const Button& button, float alpha) {
  return WithAlpha(IsGlyph(button.Owner()) ? button.highlighted_ink : button.highlighted_color, alpha);
}

void DrawHighlightPlate(DrawList& list, const Button& button, Rect rect, float scale) {
  const float ring = kHighlightRing * scale;
  const float radius = std::min(rect.w, rect.h) * 0.25f;
  const bool glyph = IsGlyph(button.Owner());
  // A glyph's plate reaches out around it, so the mark sits inside a filled block as a label does.
  const Rect block = glyph ? Grown(rect, 2 * ring) : rect;
  // Adding the ring to the radius keeps both arcs on the same centres. The ring goes in first
  // because the plate covers its middle.
  RoundedRect(list, Grown(block, ring), radius + ring, button.highlighted_ink);
  if (glyph) RoundedRect(list, block, radius, button.highlighted_color);
}

bool IsWhiteMark(Color color) {
  return color.r >= kWhiteMark && color.g >= kWhiteMark && color.b >= kWhiteMark;
}

// The search ends at the first button above, highlighted or not, so an outer button never colours
// an inner button's marks.
std::optional<Color> HighlightInkFor(const SceneObject& mark, Color color) {
  for (const SceneObject* up = mark.Parent(); up; up = up->Parent())
    if (const Button* button = up->GetComponent<Button>())
      return button->ShowsHighlight() ? std::optional<Color>(WithAlpha(button->highlighted_ink, color.a))
                                      : std::nullopt;
  return std::nullopt;
}

}  // namespace engine
