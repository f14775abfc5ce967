/*
 * Tells the registry the fields of the body and collider components and the names they go by, and
 * converts a body type to and from its JSON string. RegisterColliderBase has to run before
 * RegisterPhysicsComponents, which looks the base collider up and hands it to each concrete shape.
 */
#include "engine/physics/Register.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Matches the exact lower-case word. For any other string, or a value that is no string, it
// returns false and leaves v as it was.
bool FieldCodec<BodyType>::Read(BodyType& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_string()) return false;
  const auto s = j.get<std::string>();
  if (s == "dynamic")
    v = BodyType::kDynamic;
  else if (s == "kinematic")
    v = BodyType::kKinematic;
  else if (s == "static")
    v = BodyType::kStatic;
  else
    return false;
  return true;
}

nlohmann::json FieldCodec<BodyType>::Write(BodyType v) {
  switch (v) {
    case BodyType::kDynamic:
      return "dynamic";
    case BodyType::kKinematic:
      return "kinematic";
    case BodyType::kStatic:
      return "static";
  }
  // Reached only by a value outside the enumerators, which is written as JSON null; Read refuses
  // that, as null is no string.
  return nullptr;
}

void RegisterPhysicsComponents(Registry& registry) {
  registry.Add<Rigidbody2D>("Rigidbody2D")
      .Field("body_type", &Rigidbody2D::body_type)
      .Field("mass", &Rigidbody2D::mass)
      .Field("linear_damping", &Rigidbody2D::linear_damping)
      .Field("angular_damping", &Rigidbody2D::angular_damping)
      .Field("gravity_scale", &Rigidbody2D::gravity_scale)
      .Field("bullet", &Rigidbody2D::bullet)
      .Field("fixed_rotation", &Rigidbody2D::fixed_rotation);
  // The four shapes below share this one entry.
  auto& collider = *registry.Find(std::type_index(typeid(Collider2D)));
  registry.Add<CircleCollider2D>("CircleCollider2D")
      .Inherit<Collider2D>(collider)
      .Field("radius", &CircleCollider2D::radius);
  registry.Add<BoxCollider2D>("BoxCollider2D")
      .Inherit<Collider2D>(collider)
      .Field("size", &BoxCollider2D::size);
  registry.Add<PolygonCollider2D>("PolygonCollider2D")
      .Inherit<Collider2D>(collider)
      .Field("points", &PolygonCollider2D::points);
  registry.Add<EdgeCollider2D>("EdgeCollider2D")
      .Inherit<Collider2D>(collider)
      .Field("points", &EdgeCollider2D::points)
      .Field("loop", &EdgeCollider2D::loop);
}

void RegisterColliderBase(Registry& registry) {
  registry.Add<Collider2D>("Collider2D")
      .Field("offset", &Collider2D::offset)
      .Field("is_trigger", &Collider2D::is_trigger)
      .Field("friction", &Collider2D::friction)
      .Field("bounciness", &Collider2D::bounciness)
      .Field("density", &Collider2D::density);
}

}  // namespace engine
