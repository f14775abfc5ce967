// A scroll view: `content` moves inside `viewport` by drag, mouse wheel or touch; drawing and pointer
// events are clipped to the viewport.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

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
};

}  // namespace engine
