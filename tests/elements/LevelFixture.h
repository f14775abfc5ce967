// Level elements on real physics: a level scene made of the real level scaffold (so the real managers
// start and place the real ball at "spawn") and a small Tiled map written by the test, over the real
// templates and art. Map helpers take world units (y up) and write Tiled's pixels (100 per unit).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/Analytics.h"
#include "support/EngineFixture.h"

namespace elements_testing {

/// One custom property of a map object, as Tiled writes it ("int", "float", "bool", "string").
struct Prop {
  std::string name, type;
  nlohmann::json value;
};

/// A point object of `cls` at (x, y).
std::string Point(const std::string& cls, float x, float y, const std::vector<Prop>& props = {},
                  const std::string& name = "");
/// The id of the map object the last Point or Box call made (for "#id" lists).
int LastId();
/// A rectangle object of `cls` from (x0, y0) to (x1, y1).
std::string Box(const std::string& cls, float x0, float y0, float x1, float y1,
                const std::vector<Prop>& props = {}, const std::string& name = "");

class LevelFixture : public ::testing::Test {
 protected:
  /// The scene the fixture builds; a level scene by its name, so the ball is placed.
  static constexpr const char* kScene = "Level_T";

  void SetUp() override;
  void TearDown() override;

  /// Loads kScene: the scaffold, a map of a floor (top at y = 0, x from -20 to 60), a spawn at
  /// (-15, 0.5) and `objects` (map objects, comma-separated), then `extra` scene objects.
  void StartLevel(const std::string& objects, const std::string& extra = "");
  /// Runs `n` frames of one physics step each.
  void Ticks(int n);
  /// Puts the ball at `at` moving at `velocity`.
  void PutBall(engine::Vec2 at, engine::Vec2 velocity = {});

  engine::Runtime& rt() { return *runtime_; }
  engine::SceneObject& BallObject();
  engine::Rigidbody2D& Body();
  /// The object at `path` (active or not) below the map, or a test failure and nullptr.
  engine::SceneObject* MapObject(const std::string& name);

  /// What the game reported, over every launch of the test.
  engine::AnalyticsRecord analytics;
  testing_support::TempDir assets_;
  testing_support::TempDir data_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace elements_testing
