// The glow of a lit checkpoint, seen from afar: on the parent checkpoint's first touch it grows from
// nothing to `scale` over `grow_time` seconds, then breathes slowly. Unlit, it stays at scale 0.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

class CheckPoint;

class CheckPointGlow : public engine::Component {
 public:
  float scale = 5;
  float grow_time = 0.8f;

  void OnFrame() override;

 private:
  float lit_for_ = 0;
  // The parent the checkpoint was last looked up on, and what it found there.
  const engine::SceneObject* looked_on_ = nullptr;
  engine::Ref<CheckPoint> check_point_;
};

}  // namespace sparkroll
