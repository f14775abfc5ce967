// Ray queries and contact data, as game code sees them.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
};

/// What a solid contact hands to OnCollisionEnter: the other side, and how the two met.
struct Collision2D {
  Collider2D* collider = nullptr;    // the other collider
  Rigidbody2D* rigidbody = nullptr;  // the other collider's body, when it has one
  Vec2 normal;                       // from this object towards the other
  Vec2 point;
  Vec2 relative_velocity;  // other minus this, at first touch
};

namespace Physics2D {

/// The nearest solid collider on the ray (triggers too when asked) whose object's layer is in `mask`.
std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = {},
                                  bool hit_triggers = false);
/// Every collider crossed, triggers included, nearest first. Clears `out` first.
void RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::vector<RaycastHit>& out);
std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask = {});
Vec2 Gravity();

}  // namespace Physics2D
}  // namespace engine
