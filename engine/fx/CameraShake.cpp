#include "engine/fx/CameraShake.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void CameraShake::Shake(float seconds, float amplitude) {
  length_ = left_ = seconds;
  amplitude_ = amplitude;
}

void CameraShake::OnLateFrame() {
  if (left_ <= 0 && applied_ == Vec2{}) return;
  Vec3 p = Owner().Position();
  p.x -= applied_.x, p.y -= applied_.y;
  applied_ = {};
  if (left_ > 0) {
    left_ -= Time::UnscaledDelta();
    const float fade = left_ > 0 && length_ > 0 ? left_ / length_ : 0;
    // Two incommensurate sines: a jitter that looks random yet is the same in every run.
    const float t = left_ * 60;
    applied_ = Vec2{std::sin(t * 2.3f), std::cos(t * 3.1f)} * (amplitude_ * fade);
    p.x += applied_.x, p.y += applied_.y;
  }
  Owner().SetPosition(p);
}

}  // namespace engine
