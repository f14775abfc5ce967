// The world: the objects of the loaded scene and of the persistent set, their creation, destruction and
// hooks, the lookups, the type table and the systems that take turns in a frame. One world is current
// at a time (the game's or a test's); the free functions below reach it. The runtime builds on it with
// the frame loop and scene loading.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Time.h"

namespace engine {

class Registry;
struct LoadContext;

/// Fills `into` with the objects of a level map (the "map" key of a scene object).
using MapImporter = void (*)(SceneObject& into, const std::string& map_path, LoadContext& ctx);

class World {
 public:
  World();
  virtual ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The current world; checks that there is one.
  static World& Current();
  static bool HasCurrent();

  Registry& GetRegistry() { return *registry_; }
  /// This world's clock; the runtime advances it.
  TimeState& Clock() { return time_; }
  /// Systems take their turns in the order they were added and are destroyed in the reverse order.
  void AddSystem(std::unique_ptr<RuntimeSystem> system);
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  /// The system of type T; checks that there is one.
  template <class T>
  T& Require() const {
    T* t = GetSystem<T>();
    ENGINE_CHECK(t, "a system the caller needs is missing");
    return *t;
  }
  void SetMapImporter(MapImporter importer) { map_importer_ = importer; }
  MapImporter GetMapImporter() const { return map_importer_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Builds the template's tree at once and runs its creation hooks before returning. A null
  /// position or rotation keeps the template's own.
  SceneObject* Instantiate(const TemplateRef& ref, const Vec3* position, const float* rotation,
                           SceneObject* parent);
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

  // Used by SceneObject; not for game code.
  void RegisterComponent(Component& component);
  void QueueFirstFrame(Component& component);
  /// `component` has just started its first pending sequence: it joins the sequence ticks.
  void ListSequences(Component& component);
  void AddRoot(std::unique_ptr<SceneObject> root);
  /// Runs OnCreate/OnEnable for every object of the tree that is active in the hierarchy.
  static void RunCreationHooks(SceneObject& root);

  /// Changes whenever an object joins or leaves the world or moves in its tree, turns active or
  /// inactive, or gains, loses, enables or disables a component; equal values mean none of that.
  uint64_t TreeVersion() const { return tree_version_; }
  void TreeChanged() { ++tree_version_; }
  /// The tags of watched poses (SceneObject::WatchPose) that changed since the watcher last cleared
  /// this; the watcher reads and clears it. Each watch fires once.
  std::vector<uint32_t>& FiredPoseWatches() { return fired_pose_watches_; }

 protected:
  /// The tree of a template, not yet in the world; nullptr when it cannot be built.
  virtual std::unique_ptr<SceneObject> BuildTemplate(const TemplateRef& ref) = 0;
  /// Destroys every object (with its hooks) and then the systems; the most derived destructor calls
  /// it first, so that the hooks still see everything the derived world owns.
  void TearDown();
  /// A root of the scene being built; its hooks wait for StartSceneRoots.
  void AddSceneRoot(std::unique_ptr<SceneObject> root);
  /// Runs the creation hooks of the roots of a built scene, once all of them exist.
  void StartSceneRoots(const std::vector<SceneObject*>& roots);
  /// Destroys the objects of the loaded scene; the persistent set stays.
  void DestroySceneRoots();
  const std::vector<std::unique_ptr<RuntimeSystem>>& Systems() const { return systems_; }
  void RunFirstFrames();
  template <class Fn>
  void ForEachTicking(Fn&& fn);
  template <class Fn>
  void ForEachTicking(TickHook hook, Fn&& fn);
  void TickSequences(float scaled_dt);
  void FlushDestroys();
  void Compact();

 private:
  friend class SceneObject;
  void Unlist(Component& component);
  void DestroyNow(SceneObject& object);

  World* previous_current_ = nullptr;
  TimeState time_;
  std::unique_ptr<Registry> registry_;
  std::vector<std::unique_ptr<RuntimeSystem>> systems_;
  MapImporter map_importer_ = nullptr;

  std::vector<std::unique_ptr<SceneObject>> scene_roots_;
  std::vector<std::unique_ptr<SceneObject>> persistent_roots_;
  std::vector<Component*> components_;  // creation order; nullptr where one was destroyed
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
  uint64_t tree_version_ = 0;
  std::vector<uint32_t> fired_pose_watches_;
};

template <class Fn>
void World::ForEachTicking(Fn&& fn) {
  // By index: hooks may create components (appended, not yet started) but never delete any.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) fn(*c);
  }
}

template <class Fn>
void World::ForEachTicking(TickHook hook, Fn&& fn) {
  // As above, over the components whose type overrides the hook: the same ones in the same order.
  const std::vector<Component*>& list = tick_lists_[hook];
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) fn(*c);
  }
}

// The calls game code makes on the current world: lookups, creation, destruction, persistence.

/// Active objects only (persistent ones included): a name, or a path "a/b/c" ("/a/b" ties a to a root).
inline SceneObject* Find(std::string_view name_or_path) {
  return World::Current().Find(name_or_path);
}
inline SceneObject* FindWithTag(std::string_view tag) {
  return World::Current().FindWithTag(tag);
}
inline std::vector<SceneObject*> FindAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  World::Current().FindAllWithTag(tag, out);
  return out;
}

/// Instantiates at `position` with `rotation` degrees under `parent` (nullptr: a root of the scene).
inline SceneObject* Instantiate(const TemplateRef& t, Vec3 position, float rotation = 0,
                                SceneObject* parent = nullptr) {
  return World::Current().Instantiate(t, &position, &rotation, parent);
}
/// Instantiates with the template's own position and rotation.
inline SceneObject* Instantiate(const TemplateRef& t, SceneObject* parent = nullptr) {
  return World::Current().Instantiate(t, nullptr, nullptr, parent);
}
inline SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) {
  return World::Current().CreateObject(std::move(name), parent);
}
/// Takes effect at the end of the frame; references test false from then on.
inline void Destroy(SceneObject* object) {
  if (object) World::Current().Destroy(*object);
}
inline void Destroy(Component* component) {
  if (component) World::Current().Destroy(*component);
}
inline void MakePersistent(SceneObject& object) {
  World::Current().MakePersistent(object);
}

/// The first active component of type T anywhere, or nullptr.
template <class T>
T* FindComponent() {
  auto& world = World::Current();
  for (const auto* roots : {&world.SceneRoots(), &world.PersistentRoots()})
    for (const auto& root : *roots)
      if (auto* t = root->template GetComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace engine
