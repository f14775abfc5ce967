// Scales its object so that its sprite (a backdrop, drawn at its SpriteRenderer's `size`) covers the
// whole view of the camera it hangs under (and `margin` beyond it), at any window shape; never below
// the authored scale.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CoverView : public Component {
 public:
  /// World units the sprite reaches beyond the view on every side: room for a backdrop that drifts.
  float margin = 0;

  /// Sets the scale for the current screen; the renderer draws after the late frame.
  void OnLateFrame() override;
};

}  // namespace engine
