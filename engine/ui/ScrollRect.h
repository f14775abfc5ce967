// A scroll view: `content` moves inside `viewport` by drag, mouse wheel or touch; drawing and pointer
// events are clipped to the viewport. Movement is clamped: the content's start edge never passes the
// viewport's start edge, and its end edge never comes inside the viewport's end edge while the content is
// the larger. Without a viewport the scroll view's own rectangle is the viewport.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform;
class SceneObject;

class ScrollRect : public Component {
 public:
  Ref<SceneObject> viewport;
  Ref<SceneObject> content;
  bool horizontal = false;
  bool vertical = true;
  float wheel_step = 60;  // reference pixels per wheel notch

  /// Scroll position: 0 at the start (top or left), 1 at the end.
  float NormalizedPosition() const;
  void SetNormalizedPosition(float t);
  /// Moves the content by `delta` reference pixels along the enabled axes (+y: content moves down,
  /// showing what is above), then clamps.
  void ScrollBy(Vec2 delta);
  /// Mouse wheel: notches > 0 (turned away from the user) scroll towards the start.
  void ScrollByWheel(float notches);
  /// Scrolls just enough for `target` (under the content) to lie inside the viewport.
  void ScrollIntoView(const SceneObject& target);
  /// Puts the content back inside its allowed range (after it grew or shrank).
  void Clamp();
  /// Clamps each frame, after layout changes of the frame's handlers.
  void OnLateFrame() override { Clamp(); }

 private:
  RectTransform* ContentRect() const;
  Rect ViewRect() const;
};

}  // namespace engine
