#include "engine/fx/FollowCamera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Where the target is drawn this frame: a moving body is drawn between its last two steps, and the
// camera follows that pose so the ball does not shiver against the view.
Vec2 DrawnPosition(const SceneObject& target) {
  if (const auto* body = target.GetComponent<Rigidbody2D>();
      body && body->body_type == BodyType::kDynamic && body->Body())
    return body->InterpolatedPosition(Time::InterpolationAlpha());
  return target.Position().xy();
}

// The smallest move of `centre` that brings `point` back inside the box of half-size `half` around it.
float IntoDeadZone(float centre, float point, float half) {
  if (point > centre + half) return point - half;
  if (point < centre - half) return point + half;
  return centre;
}

}  // namespace

void FollowCamera::SnapToTarget() {
  SceneObject* target = follow.Get();
  if (!target) return;
  const Vec2 centre = DrawnPosition(*target) - offset;
  Owner().SetPosition({centre, Owner().Position().z});
}

void FollowCamera::OnLateFrame() {
  SceneObject* target = follow.Get();
  if (!target) return;
  const Vec3 at = Owner().Position();
  // The target should sit at `offset` from the view centre; inside the dead zone the view keeps still.
  const Vec2 aim = DrawnPosition(*target) - offset;
  const Vec2 goal{IntoDeadZone(at.x, aim.x, std::abs(dead_zone.x)),
                  IntoDeadZone(at.y, aim.y, std::abs(dead_zone.y))};
  Vec2 next = goal;
  if (damping > 0) {
    // Exponential easing that closes 95% of the gap in `damping` seconds, whatever the frame rate.
    const float keep = std::exp(-3.0f * Time::Delta() / damping);
    next = goal + (at.xy() - goal) * keep;
  }
  Owner().SetPosition({next, at.z});
}

}  // namespace engine
