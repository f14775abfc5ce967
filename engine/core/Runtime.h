// The runtime: the loaded scene and the persistent set, the frame loop, scene loading, lookups,
// creation and destruction. One runtime is current at a time (the game's or a test's); the free
// functions of World.h and SceneManager.h reach it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {

class SceneObject;
class Registry;
class Resources;
class Input;
class PhysicsWorld;
class ScriptRunner;
struct LoadContext;

struct RuntimeOptions {
  std::string assets_dir = "assets";
  std::string data_dir;  // the persistent data directory, without a trailing separator
};

struct SceneInfo {
  std::string name;
  int build_index = -1;
};

/// A part of the engine that takes a turn in the frame (UI dispatch, rendering, audio).
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  /// Frame step 4: pointer events to the UI.
  virtual void DispatchUi() {}
  /// Frame step 7.
  virtual void Render() {}
  /// Before the objects of the old scene are destroyed.
  virtual void SceneUnloading() {}
  /// The application lost or regained focus; runs before the components hear of it.
  virtual void FocusChanged(bool focused) { (void)focused; }
};

/// Fills `into` with the objects of a level map (the "map" key of a scene object).
using MapImporter = void (*)(SceneObject& into, const std::string& map_path, LoadContext& ctx);

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The current runtime; asserts that there is one.
  static Runtime& Current();
  static bool HasCurrent();

  const RuntimeOptions& Options() const { return options_; }
  Registry& GetRegistry() { return *registry_; }
  Resources& GetResources() { return *resources_; }
  Input& GetInput() { return *input_; }
  PhysicsWorld& Physics() { return *physics_; }
  void AddSystem(std::unique_ptr<RuntimeSystem> system);
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  void SetMapImporter(MapImporter importer) { map_importer_ = importer; }
  MapImporter GetMapImporter() const { return map_importer_; }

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

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Builds the template's tree at once and runs its creation hooks before returning. A null
  /// position or rotation keeps the template's own.
  SceneObject* Instantiate(const TemplateRef& ref, const Vec3* position, const float* rotation, SceneObject* parent);
  /// Takes effect at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  /// Moves a root object (or the root of the given object) into the persistent set.
  void MakePersistent(SceneObject& object);

  /// Active objects only, loaded scene first, then the persistent set, in hierarchy order.
  SceneObject* Find(std::string_view name_or_path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  const std::vector<std::unique_ptr<SceneObject>>& SceneRoots() const { return scene_roots_; }
  const std::vector<std::unique_ptr<SceneObject>>& PersistentRoots() const { return persistent_roots_; }
  /// The tree dump: scene, time scale, every object with its registered fields.
  nlohmann::json DumpTree() const;

  // Used by SceneObject; not for game code.
  void RegisterComponent(Component& component);
  void QueueFirstFrame(Component& component);
  /// `component` has just started its first pending sequence: it joins the sequence ticks.
  void ListSequences(Component& component);
  void AddRoot(std::unique_ptr<SceneObject> root);
  /// Runs OnCreate/OnEnable for every object of the tree that is active in the hierarchy.
  static void RunCreationHooks(SceneObject& root);

 private:
  friend class SceneObject;
  void LoadBuildList();
  bool BuildScene(const std::string& name);
  void UnloadScene();
  void RunFirstFrames();
  void RunPhysics();
  template <class Fn>
  void ForEachTicking(Fn&& fn);
  template <class Fn>
  void ForEachTicking(TickHook hook, Fn&& fn);
  void TickSequences(float scaled_dt);
  void Unlist(Component& component);
  void FlushDestroys();
  void DestroyNow(SceneObject& object);
  void Compact();

  RuntimeOptions options_;
  Runtime* previous_current_ = nullptr;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::vector<std::unique_ptr<RuntimeSystem>> systems_;
  MapImporter map_importer_ = nullptr;

  std::vector<std::unique_ptr<SceneObject>> scene_roots_;
  std::vector<std::unique_ptr<SceneObject>> persistent_roots_;
  std::vector<Component*> components_;       // creation order; nullptr where one was destroyed
  // Per TickHook, the components whose type overrides that hook, in creation order; nullptr where one
  // was destroyed. Compacted with components_.
  std::array<std::vector<Component*>, kTickHookCount> tick_lists_;
  // Components that started a sequence, in creation order; pruned of finished ones after each tick.
  std::vector<Component*> sequenced_;
  size_t sequence_cursor_ = 0;  // the entry of sequenced_ being ticked
  std::vector<Component*> first_frame_queue_;
  std::vector<Ref<SceneObject>> destroy_queue_;
  std::vector<Ref<Component>> component_destroy_queue_;
  bool needs_compaction_ = false;

  std::vector<std::string> build_list_;
  SceneInfo active_scene_;
  std::string pending_scene_;
  Signal<const SceneInfo&> scene_loaded_;
  double physics_accumulator_ = 0;
  bool quit_requested_ = false;
};

}  // namespace engine
