// A short shake of the object it sits on (a camera), on unscaled time so it plays over a stopped game.
// Each frame takes back the offset it gave the frame before, so whatever else moves the object keeps
// its own position; once the shake ends the object is exactly where it would be without it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CameraShake : public Component {
 public:
  /// Starts a shake of `seconds` whose offset begins at `amplitude` world units and fades to nothing.
  void Shake(float seconds, float amplitude);
  bool IsShaking() const { return left_ > 0; }

  void OnLateFrame() override;

 private:
  float length_ = 0;
  float left_ = 0;
  float amplitude_ = 0;
  Vec2 applied_;
};

}  // namespace engine
