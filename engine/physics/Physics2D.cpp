/*
 * Forwards game code's ray and gravity queries to the PhysicsWorld of the current World. That
 * world is looked up on every call, so no reference to it is kept here.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace Physics2D {

std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                  bool hit_triggers) {
  return World::Current().Require<PhysicsWorld>().Raycast(origin, direction, distance, mask, hit_triggers);
}
void RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::vector<RaycastHit>& out) {
  World::Current().Require<PhysicsWorld>().RaycastAll(origin, direction, distance, mask, out);
}
std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  // Makes a new vector each call; frequent callers can reuse one through the overload taking
  // `out`.
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, distance, mask, out);
  return out;
}
Vec2 Gravity() {
  return World::Current().Require<PhysicsWorld>().Gravity();
}

}  // namespace Physics2D
}  // namespace engine
