// Scene files with numbers that physics and drawing cannot use, as the fuzz targets found them (each
// case aborted in Box2D, left bodies at NaN, overflowed an int conversion or asked for gigabytes).
// Every one now loads with a warning or a limit, runs, draws, and leaves every position finite.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ContentLimitsTest : public testing_support::EngineFixture {
 protected:
  // Loads a scene of a floor and the object "thing" with `components` (and `transform` keys), runs
  // a second of frames and draws one.
  void Run(const std::string& components, const std::string& transform = R"("position": [0, 1])") {
    StartRuntime({{"S", R"({"objects": [
        {"name": "floor", "position": [0, -1], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
        {"name": "thing", )" +
                            transform + R"(, "components": [)" + components + "]}]}"}});
    Screen::Set(320, 180);
    auto renderer = std::make_unique<Renderer>(rt(), CreateSurfaceBackend(), false);
    Renderer& drawn = *renderer;
    rt().AddSystem(std::move(renderer));
    ASSERT_TRUE(rt().LoadSceneNow("S"));
    Frames(60);
    drawn.DrawFrame();
  }
  SceneObject& Thing() { return *Find("thing"); }
  static bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(ContentLimitsTest, NumbersTooLargeForAFloatAreRefusedWithAWarning) {
  const struct {
    const char* components;
    const char* transform;
    const char* warning;
  } cases[] = {
      {R"({"type": "Rigidbody2D"}, {"type": "CircleCollider2D"})", R"("position": [1e39, 0])",
       "key 'position': expected"},
      {R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D"})", R"("rotation": 1e39)",
       "key 'rotation': expected degrees"},
      {R"({"type": "Rigidbody2D"}, {"type": "CircleCollider2D"})", R"("scale": 1e39)",
       "key 'scale': expected"},
      {R"({"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 1e39})", R"("position": [0, 1])",
       "key 'radius': value of the wrong kind"},
      {R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "offset": [1e39, 0]})", R"("position": [0, 1])",
       "key 'offset': value of the wrong kind"},
      {R"({"type": "Rigidbody2D", "mass": 1e39}, {"type": "CircleCollider2D"})", R"("position": [0, 1])",
       "key 'mass': value of the wrong kind"},
      {R"({"type": "ShapeRenderer", "shape": "circle", "radius": 1e39})", R"("position": [0, 1])",
       "key 'radius': value of the wrong kind"},
      {R"({"type": "ParticleSystem", "start_speed": 1e39})", R"("position": [0, 1])",
       "key 'start_speed': value of the wrong kind"},
      // Whole numbers that do not fit an int are refused too, from a float or an integer.
      {R"({"type": "ParticleSystem", "max_particles": 1e20})", R"("position": [0, 1])",
       "key 'max_particles': value of the wrong kind"},
      {R"({"type": "ParticleSystem", "max_particles": 1099511627776})", R"("position": [0, 1])",
       "key 'max_particles': value of the wrong kind"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.components);
    Run(c.components, c.transform);
    EXPECT_TRUE(Log::Contains(c.warning));
    EXPECT_TRUE(Finite(Thing().Position()));
  }
}

TEST_F(ContentLimitsTest, FiniteButUnusableValuesAreLimitedAndTheWorldStaysFinite) {
  const struct {
    const char* components;
    const char* transform;
    const char* warning;  // nullptr: none needed, the run itself is the check
  } cases[] = {
      // Box2D asserts on negative damping.
      {R"({"type": "Rigidbody2D", "linear_damping": -1, "angular_damping": -2}, {"type": "CircleCollider2D"})",
       R"("position": [0, 1])", nullptr},
      // Shapes whose area or inertia overflow a float are not made.
      {R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1e30, 1]})", R"("position": [0, 1])",
       "has no usable shape"},
      {R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D"})", R"("position": [0, 1], "scale": 1e20)",
       "has no usable shape"},
      {R"({"type": "Rigidbody2D"}, {"type": "PolygonCollider2D", "points": [[0, 0], [1e30, 0], [0, 1e30]]})",
       R"("position": [0, 1])", "has no usable shape"},
      {R"({"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 1e30})", R"("position": [0, 1])",
       "has no usable shape"},
      // A mass that makes the inertia overflow keeps the shape's own mass.
      {R"({"type": "Rigidbody2D", "mass": 1e38}, {"type": "BoxCollider2D", "offset": [3, 0]})",
       R"("position": [0, 1])", nullptr},
      // Box2D's impulses overflow to NaN with these; they are limited.
      {R"({"type": "Rigidbody2D", "gravity_scale": 1e38}, {"type": "CircleCollider2D"})",
       R"("position": [0, 1])", nullptr},
      {R"({"type": "Rigidbody2D", "mass": 1e-30}, {"type": "CircleCollider2D"})", R"("position": [0, 1])",
       nullptr},
      // Drawing sizes beyond an int of pixels, and a camera zoomed to nothing, whose view puts the
      // scene's shapes billions of pixels away (the software renderer allocated petabytes for them).
      {R"({"type": "ShapeRenderer", "shape": "circle", "radius": 1e9, "outline_width": 1e9})",
       R"("position": [0, 1])", nullptr},
      {R"({"type": "Camera", "orthographic_size": 0}, {"type": "ShapeRenderer", "shape": "box", "size": [17, 9],
          "fill_color": "#80808080", "outline_width": 0.1}, {"type": "SpriteRenderer", "sprite": "missing"})",
       R"("position": [0.3, 0.2, -10], "rotation": 10)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.components);
    Run(c.components, c.transform);
    if (c.warning) {
      EXPECT_TRUE(Log::Contains(c.warning));
    }
    EXPECT_TRUE(Finite(Thing().Position()));
    if (auto* body = Thing().GetComponent<Rigidbody2D>()) {
      EXPECT_TRUE(std::isfinite(body->Velocity().x) && std::isfinite(body->Velocity().y));
      EXPECT_TRUE(std::isfinite(body->Position().x) && std::isfinite(body->Position().y));
    }
  }
}

TEST_F(ContentLimitsTest, ABodyPushedBeyondWhatFloatsHoldIsPutBackAtRest) {
  Run(R"({"type": "Rigidbody2D", "gravity_scale": 0}, {"type": "CircleCollider2D"})",
      R"("position": [3, 4])");
  auto& body = *Thing().GetComponent<Rigidbody2D>();
  body.AddForce({3e38f, 0}, ForceMode::kImpulse);
  body.AddForce({3e38f, 0}, ForceMode::kImpulse);  // the velocity is infinite now
  Frames(3);
  EXPECT_TRUE(Log::Contains("physics: the body of 'thing' left the range of numbers; put back and stopped"));
  EXPECT_EQ(Thing().Position(), (Vec3{3, 4, 0}));
  EXPECT_EQ(body.Velocity(), (Vec2{0, 0}));
}

TEST_F(ContentLimitsTest, AParticleSystemKeepsAtMostTheEngineLimitWhateverItAsks) {
  Run(R"({"type": "ParticleSystem", "max_particles": 2000000000, "start_lifetime": 100,
          "emission": {"rate_over_time": 1e30}})");
  EXPECT_EQ(Thing().GetComponent<ParticleSystem>()->AliveCount(), ParticleSystem::kMaxParticles);
}

}  // namespace
