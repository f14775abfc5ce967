// The runtime: the world with every system composed into its frame loop (resources, input, physics,
// and whatever the front end adds: UI, rendering, audio, services), the build list and scene loading.
// One runtime is current at a time (the game's or a test's); World.h and SceneManager.h reach it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/World.h"

namespace engine {

class Resources;
class Input;
class PhysicsWorld;

struct RuntimeOptions {
  std::string assets_dir = "assets";
  std::string data_dir;  // the persistent data directory, without a trailing separator
};

struct SceneInfo {
  std::string name;
  int build_index = -1;
};

class Runtime : public World {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime() override;

  /// The current runtime; checks that there is one.
  static Runtime& Current();
  static bool HasCurrent();

  const RuntimeOptions& Options() const { return options_; }
  Resources& GetResources() { return *resources_; }
  Input& GetInput() { return *input_; }
  PhysicsWorld& Physics() { return *physics_; }

  /// One whole frame (design order: events, first frames, physics, UI, frame, late, render, end).
  /// Platform events for this frame must already be fed to Input.
  void Frame(float unscaled_dt);
  /// Releases held keys, buttons and pointers when focus goes, tells the systems, then delivers
  /// OnFocusChange to every active component.
  void SetFocus(bool focused);
  /// Delivers OnQuit to every active component and raises the quit flag.
  void RequestQuit();
  bool QuitRequested() const { return quit_requested_; }

  /// Builds the scene at once (start-up, tests). False when it cannot be loaded.
  bool LoadSceneNow(std::string_view name);
  /// Loads the scene at the end of this frame. A name that is not a plain identifier in the build
  /// list is refused with a log line.
  void RequestSceneLoad(std::string_view name);
  const SceneInfo& ActiveScene() const { return active_scene_; }
  bool CanLoadScene(std::string_view name) const;
  int BuildIndexOf(std::string_view name) const;
  const std::vector<std::string>& BuildList() const { return build_list_; }
  /// After a scene's creation hooks, before its first-frame hooks.
  Signal<const SceneInfo&>& SceneLoaded() { return scene_loaded_; }

 protected:
  std::unique_ptr<SceneObject> BuildTemplate(const TemplateRef& ref) override;

 private:
  void LoadBuildList();
  bool BuildScene(const std::string& name);
  void UnloadScene();
  void RunPhysics();

  RuntimeOptions options_;
  // Systems the world owns, added first so that they are destroyed last.
  Resources* resources_ = nullptr;
  Input* input_ = nullptr;
  PhysicsWorld* physics_ = nullptr;

  std::vector<std::string> build_list_;
  SceneInfo active_scene_;
  std::string pending_scene_;
  Signal<const SceneInfo&> scene_loaded_;
  double physics_accumulator_ = 0;
  bool quit_requested_ = false;
};

}  // namespace engine
