// Layout of a UI element inside its parent's rectangle: anchors as fractions of the parent, offsets
// in reference pixels from the anchored corners, and a pivot. A canvas root maps its reference
// resolution onto the screen. Coordinates are pixels with the origin at the top-left.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class RectTransform : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};  // (0,0) top-left of the parent, (1,1) bottom-right
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 offset_min{-50, -50};  // from the anchor_min point to the element's top-left corner
  Vec2 offset_max{50, 50};    // from the anchor_max point to the element's bottom-right corner
  Vec2 pivot{0.5f, 0.5f};

  /// The rectangle in the parent's frame, for a parent of `parent` size (both in reference pixels).
  Rect RectIn(Rect parent) const;
  /// The element's rectangle on the screen, in pixels; computed from the tree and the screen now.
  Rect ScreenRect() const;
  /// The element's rectangle in its canvas's reference pixels.
  Rect CanvasRect() const;
  /// The element's size in reference pixels (for layout code); the rectangle's size when both anchors
  /// are the same point, the growth beyond the anchored span otherwise.
  Vec2 SizeDelta() const { return offset_max - offset_min; }
  /// Sets SizeDelta() to `size`, keeping the pivot where it is.
  void SetSize(Vec2 size);
  /// Makes the rectangle `height` reference pixels tall under its current anchors, keeping the pivot
  /// where it is (a pivot at the top grows the rectangle downward).
  void SetHeight(float height);
};

/// The screen rectangle (pixels) of any object: a canvas root fills the screen, an object without a
/// RectTransform fills its parent's rectangle, an object under no canvas is laid out at scale 1.
Rect ScreenRectOf(const SceneObject& object);
/// The same rectangle in the reference pixels of the object's canvas.
Rect CanvasRectOf(const SceneObject& object);

}  // namespace engine
