// Collision shapes. A collider joins the Rigidbody2D on its object or nearest ancestor; without one
// it gets a static body of its own at its object's pose. `is_trigger` makes a sensor.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  Vec2 offset;
  bool is_trigger = false;
  float friction = 0.4f;
  float bounciness = 0;
  float density = 1;

  /// The body this collider moves with, if it has one.
  Rigidbody2D* AttachedRigidbody() const { return rigidbody_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Rebuilds the fixtures after a field change made in code.
  void Refresh();
  /// The body owner dropped its b2Body; forget the fixtures on it.
  void ForgetFixtures() { fixtures_.clear(); }
  b2Body* OwnBody() const { return own_body_; }

 protected:
  /// Appends Box2D shapes in the frame of the body: `to_body` maps this object's local points there
  /// (scale included); `scale` is the object's lossy scale, for radii.
  struct ShapeFrame {
    Vec2 origin;
    float rotation = 0;
    Vec2 scale{1, 1};
    Vec2 Map(Vec2 local) const { return origin + Rotate({local.x * scale.x, local.y * scale.y}, rotation); }
  };
  virtual void BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;

 private:
  void CreateFixtures();
  void DestroyFixtures();

  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* own_body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  void BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 protected:
  void BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const override;
};

/// A polygon in the object's frame, concave allowed: cleaned and split into convex pieces Box2D accepts.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;

 protected:
  void BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const override;
};

/// A chain of segments in the object's frame (open, or closed with `loop`): one-sided-free ground lines.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  bool loop = false;

 protected:
  void BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const override;
};

}  // namespace engine
