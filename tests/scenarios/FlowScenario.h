// Scenario tests over the game's real scenes: a runtime with every game component, started like the
// game starts, checked through the tree dump and the save file.
//
// The runtime reads a mirror of assets/ in a temporary folder (links to every folder and scene file)
// so that a test may add scenes to the build list, each a copy of a real scene under another name (a
// name the build list already has is replaced by the copy):
// the test level can then be played as a catalog level ("Level_01_01") with a next level to offer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TreeDump.h"
#include "engine/services/Analytics.h"
#include "src/data/DataSave.h"
#include "support/EngineFixture.h"

namespace sparkroll {
class GameManager;
}

namespace testing_support {

/// Where things are in the test level (assets/scenes/Level_Test.json).
namespace level_test {
inline constexpr engine::Vec2 kSpawn{-8, 1};
inline constexpr engine::Vec2 kSparks[] = {{-5, 0.8f}, {-3, 0.8f}, {-1, 0.8f}};
inline constexpr engine::Vec2 kCheckPoint{2, 0.6f};
inline constexpr engine::Vec2 kAboveSpikes{8.6f, -1.8f};
inline constexpr engine::Vec2 kAboveExit{21, 2.6f};
}  // namespace level_test

class FlowScenario : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Adds `name` to the build list as a copy of the real scene `source`; before Launch.
  void AddSceneCopy(const std::string& name, const std::string& source);
  /// Starts the game in `scene` as a new process would: a fresh save record in memory, the same data
  /// directory as any earlier launch of this test.
  void Launch(const std::string& scene);
  /// Adds outside services (ads, notifications, push) to a new runtime, before its first scene; none
  /// by default, as in a run without them.
  virtual void InstallServices(engine::Runtime& runtime) { (void)runtime; }
  /// Runs `count` frames of 1/60 s.
  void Frames(int count);

  engine::Runtime& rt() { return *runtime_; }
  sparkroll::GameManager& Game();
  /// The active object at `path`, or a test failure and nullptr.
  engine::SceneObject* Object(const std::string& path);
  /// Presses the button at `path`, which must be active and pressable.
  void Click(const std::string& path);
  /// Puts the ball at `position` at rest and runs `frames` frames, so that it touches what is there.
  void PutBall(engine::Vec2 position, int frames = 6);

  nlohmann::json Dump() const { return DumpTree(*runtime_); }
  /// The dump entry of the object at `path` (a path from the root, as the dump writes it); null if absent.
  static nlohmann::json Entry(const nlohmann::json& dump, const std::string& path);
  /// The number of objects named `name` in the dump.
  static int CountNamed(const nlohmann::json& dump, const std::string& name);
  /// The save file as the game left it on disk.
  sparkroll::DataSave SavedFile() const;
  std::string SavePath() const;
  /// The persistent data directory; the save file lies beside it, named after it plus "data.vqx".
  std::string DataDir() const;

  /// What the game reported, over every launch of the test.
  engine::AnalyticsRecord analytics;
  TempDir assets_;
  TempDir data_;
  std::unique_ptr<engine::Runtime> runtime_;

 private:
  std::vector<std::string> extra_scenes_;
};

}  // namespace testing_support
