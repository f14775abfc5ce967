#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CachedLayer.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

float Canvas::ScaleFactor() const {
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1;
  // Blending the logarithms keeps the result symmetric: a screen twice as wide and half as high as
  // the reference, matched at 0.5, keeps scale 1.
  const float by_width = std::log2(static_cast<float>(Screen::Width()) / reference_resolution.x);
  const float by_height = std::log2(static_cast<float>(Screen::Height()) / reference_resolution.y);
  return std::exp2(Lerp(by_width, by_height, std::clamp(match, 0.0f, 1.0f)));
}

Rect Canvas::ReferenceRect() const {
  const float s = ScaleFactor();
  return {0, 0, static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

void Canvas::OnDraw(DrawList& list) {
  ++pass_;
  const int64_t frame = Time::FrameCount();
  WalkCanvas(Owner(), *this, [this, frame, &list](SceneObject& object, const UiPlacement& placement) {
    bool descend = true;
    for (const auto& c : object.Components())
      if (auto* graphic = dynamic_cast<UiGraphic*>(c.get())) {
        graphic->stamped_ = placement;
        graphic->stamp_frame_ = frame;
        graphic->stamp_pass_ = pass_;
        graphic->stamp_canvas_ = this;
        // The children of a layer whose picture is ready are not drawn this frame.
        if (const auto* layer = dynamic_cast<const CachedLayer*>(graphic);
            layer && layer->IsActiveAndEnabled())
          descend = descend && !layer->Ready(list, placement.rect);
      }
    return descend;
  });
}

}  // namespace engine
