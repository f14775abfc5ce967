// A scene object: name, tag, layer, activity, a transform relative to its parent, ordered children and
// components. Objects own their children and components; the runtime owns the roots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

struct TypeInfo;
class SceneObject;

/// Changes to an object's pose that are owed but not yet made (the steps of scenery turning where
/// nothing can see or touch it): made as soon as that pose, or a descendant's, is read or set.
class PendingPose {
 public:
  /// Makes the owed changes through the object's setters; the object has already let go of this.
  virtual void Settle(SceneObject& object) = 0;

 protected:
  ~PendingPose() = default;
};

/// Told when an object's world pose, computed before, is forgotten because it or an ancestor moved:
/// each change of PoseVersion tells it once. Must not read or set poses.
class PoseWatcher {
 public:
  virtual void PoseForgotten(SceneObject& object) = 0;

 protected:
  ~PoseWatcher() = default;
};

/// A 2D affine pose: world = translation + rotation(scale(local)).
struct Pose2D {
  Vec2 position;
  float rotation = 0;  // degrees, counter-clockwise
  Vec2 scale{1, 1};
  float z = 0;
  Vec2 Apply(Vec2 local) const { return position + Rotate({local.x * scale.x, local.y * scale.y}, rotation); }
};

class SceneObject final : public Object {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return active_self_; }
  /// Active itself and all its ancestors.
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  /// Runs OnCreate/OnEnable or OnDisable on the affected components at once.
  void SetActive(bool active);
  /// Destroy has been called; the object goes at the end of the frame and runs no more hooks.
  bool IsPendingDestroy() const { return pending_destroy_; }
  bool IsPersistent() const;

  SceneObject* Parent() const { return parent_; }
  /// Moves this object under `parent` (nullptr: a root of its scene), keeping its world pose by default.
  void SetParent(SceneObject* parent, bool keep_world_pose = true);
  size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(size_t index) const { return children_[index].get(); }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  /// A descendant by relative path ("a/b"), active or not; nullptr when absent.
  SceneObject* FindChild(std::string_view path) const;
  /// The path from the root, names joined by "/".
  std::string Path() const;

  // Transform. Local values are relative to the parent; world values compose the chain. The world
  // pose is kept until this object's or an ancestor's transform or parent changes.
  Vec3 LocalPosition() const {
    SettlePose();
    return local_position_;
  }
  void SetLocalPosition(Vec3 p) {
    SettlePose();
    local_position_ = p;
    PoseChanged();
  }
  float LocalRotation() const {
    SettlePose();
    return local_rotation_;
  }
  void SetLocalRotation(float degrees) {
    SettlePose();
    local_rotation_ = degrees;
    PoseChanged();
  }
  Vec3 LocalScale() const {
    SettlePose();
    return local_scale_;
  }
  void SetLocalScale(Vec3 s) {
    SettlePose();
    local_scale_ = s;
    PoseChanged();
  }
  /// `owed` is settled before this object's pose or a descendant's is next read or set (nullptr:
  /// nothing is owed). The world poses below are forgotten, so that no read passes it by.
  void SetPendingPose(PendingPose* owed);
  bool HasPendingPose() const { return pending_ != nullptr; }
  Pose2D WorldPose() const {
    if (!world_pose_valid_) ComputeWorldPose();
    return world_pose_;
  }
  /// Changes whenever the world pose may have changed; equal values mean the same pose.
  uint32_t PoseVersion() const { return pose_version_; }
  /// The next change of this object's world pose (its own or an ancestor's) adds `tag` to the world's
  /// FiredPoseWatches, once; a later call replaces the tag. Steps owed (SetPendingPose) fire it only
  /// when they are made. Reads the pose unless steps are owed, so that no change passes by unseen. One
  /// watcher a world (the renderer's index of still objects).
  void WatchPose(uint32_t tag);
  /// One watcher an object (nullptr: none); its owner clears it before it goes.
  void SetPoseWatcher(PoseWatcher* watcher) { watcher_ = watcher; }
  PoseWatcher* GetPoseWatcher() const { return watcher_; }
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float Rotation() const { return WorldPose().rotation; }
  void SetRotation(float world_degrees);
  Vec2 TransformPoint(Vec2 local) const { return WorldPose().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
    return nullptr;
  }
  /// First T on this object or a descendant, depth-first; inactive descendants only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  /// Adds a registered component type; its hooks run at once when the object is active.
  template <class T>
  T& AddComponent() {
    return static_cast<T&>(AddComponent(std::type_index(typeid(T))));
  }
  Component& AddComponent(std::type_index type);
  Component& AddComponent(const TypeInfo& type);

  /// Runs the operation `name` on every component of this object and its descendants (private ones
  /// too). Returns false, after one error line on the log, when nothing received it.
  bool BroadcastMessage(std::string_view name, const Value& argument = {});

 private:
  friend class World;
  friend class SceneBuilder;

  void AttachChild(std::unique_ptr<SceneObject> child, size_t index);
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
  void RefreshActivity(bool parent_active);
  void RefreshActivityFlagsOnly(bool parent_active);
  void SetInWorld(bool in_world);
  void PoseChanged() {
    if (world_pose_valid_) ForgetWorldPoses();
  }
  void ForgetWorldPoses();
  void ComputeWorldPose() const;
  void SettlePose() const {
    if (pending_) SettlePendingPose();
  }
  void SettlePendingPose() const;
  void CollectReceivers(std::string_view name, ValueKind argument,
                        std::vector<std::pair<Component*, const void*>>& out);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // set when the object joins an active parent or the scene
  bool pending_destroy_ = false;
  bool in_world_ = false;  // reachable from the runtime's roots; hooks run only then
  SceneObject* parent_ = nullptr;
  Vec3 local_position_;
  float local_rotation_ = 0;
  Vec3 local_scale_{1, 1, 1};
  // The world pose, valid until PoseChanged. Invariant: an object whose pose is not valid has no
  // descendant whose pose is, so forgetting stops at the first object already forgotten.
  mutable Pose2D world_pose_;
  mutable bool world_pose_valid_ = false;
  uint32_t pose_version_ = 0;
  static constexpr uint32_t kNoWatch = UINT32_MAX;
  // WatchPose's tag. Invariant: while set, the world pose is valid or steps are owed.
  mutable uint32_t pose_watch_ = kNoWatch;
  // Invariant: while set, this object's world pose is not valid (so neither is a descendant's), and
  // computing any of them settles it first.
  mutable PendingPose* pending_ = nullptr;
  PoseWatcher* watcher_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
