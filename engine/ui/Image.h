// A UI picture: a sprite tinted by `color`, or a plain coloured rectangle without one.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class Image : public Component {
 public:
  SpriteRef sprite;
  Color color{1, 1, 1, 1};
  bool raycast_target = true;  // receives pointer events
  bool preserve_aspect = false;

  void OnDraw(DrawList& list) override;
};

}  // namespace engine
