// A UI picture: a sprite tinted by `color`, or a plain coloured rectangle without one.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Image : public UiGraphic {
 public:
  SpriteRef sprite;
  Color color{1, 1, 1, 1};
  bool raycast_target = true;  // receives pointer events
  bool preserve_aspect = false;

  /// A quad of its rectangle, posed by its object's rotation and scale, tinted by a Button on the same
  /// object.
  void OnDraw(DrawList& list) override;
  int HitLayer() const override { return raycast_target ? 0 : -1; }
};

}  // namespace engine
