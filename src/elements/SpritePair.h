// Two looks for one SpriteRenderer, switched by name: animation data calls "UseFirst" and
// "UseSecond" as events (the flower swaps to its closed bud halfway through closing).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace sparkroll {

class SpritePair : public engine::Component {
 public:
  /// The look shown by UseFirst.
  engine::SpriteRef first;
  /// The look shown by UseSecond.
  engine::SpriteRef second;

  /// Shows `first` on the object's SpriteRenderer.
  void UseFirst() { Use(first); }
  /// Shows `second` on the object's SpriteRenderer.
  void UseSecond() { Use(second); }

 private:
  void Use(const engine::SpriteRef& sprite);
};

}  // namespace sparkroll
