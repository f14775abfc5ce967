/*
 * Polls the parent's CheckPoint every frame and turns its `activated` flag into this object's x
 * and y scale. The time lit restarts from zero whenever the flag is found unset.
 */
#include "src/elements/CheckPointGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "src/elements/CheckPoint.h"

namespace sparkroll {

void CheckPointGlow::OnFrame() {
  const engine::SceneObject* parent = Owner().Parent();
  // While the parent has yielded no checkpoint the lookup repeats every frame, so one added later
  // is found.
  if (parent != looked_on_ || (parent && !check_point_)) {
    looked_on_ = parent;
    check_point_ = parent ? parent->GetComponent<CheckPoint>() : nullptr;
  }
  const CheckPoint* check_point = check_point_.Get();
  if (!check_point || !check_point->activated) {
    lit_for_ = 0;
    // Every unlit glow of a level, every frame: no write when nothing changes.
    if (!(Owner().LocalScale() == engine::Vec3{0, 0, 1})) Owner().SetLocalScale({0, 0, 1});
    return;
  }
  lit_for_ += engine::Time::Delta();
  const float t = grow_time > 0 ? std::min(1.0f, lit_for_ / grow_time) : 1.0f;
  // Fast start, soft end: at half of `grow_time` eased is already 0.75, a scale of 3.75 out of 5
  // before the breath.
  const float eased = 1 - (1 - t) * (1 - t);
  const float breath = 1 + 0.06f * std::sin(lit_for_ * 2.4f);
  const float s = scale * eased * breath;
  Owner().SetLocalScale({s, s, 1});
}

}  // namespace sparkroll
