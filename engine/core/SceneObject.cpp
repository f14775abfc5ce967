/*
 * Keeps a tree of objects in which each parent owns its children and components, and carries
 * activity, world poses and messages down it. Activity is the object's own flag combined with its
 * parent's, and a change of the result sends the enable and disable hooks. World poses are cached:
 * a change forgets them down the tree, and the next read computes them again from the root side.
 * Moves in the tree go through detach and attach, which hand over ownership and drop cached poses,
 * and activity is refreshed last. Structural and activity changes are reported to the world
 * through TreeChanged.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <utility>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, so a component's destructor never sees a half-destroyed parent.
  children_.clear();
  components_.clear();
  MarkDead();
}

namespace {

// Objects are also built outside any world (templates), where nobody needs to know.
void TreeChanged() {
  if (World::HasCurrent()) World::Current().TreeChanged();
}

}  // namespace

// enable_sent_ records that OnEnable went out without a matching OnDisable, and it changes before
// the hook runs, so a nested call cannot send the same hook twice. On an inactive owner, or before
// creation, only the flag changes.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  TreeChanged();
  if (!owner_ || !owner_->ActiveInHierarchy() || !created_) return;
  if (enabled && !enable_sent_) {
    enable_sent_ = true;
    OnEnable();
    if (!started_) World::Current().QueueFirstFrame(*this);
  } else if (!enabled && enable_sent_) {
    enable_sent_ = false;
    // Disabling discards the running sequences; enabling again does not resume them.
    sequences_.clear();
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && created_ && IsAlive() && owner_ && owner_->ActiveInHierarchy() &&
         !owner_->IsPendingDestroy();
}

void Component::StartSequence(Sequence sequence) {
  if (sequence.Done()) return;
  sequences_.push_back(std::move(sequence));
  World::Current().ListSequences(*this);
}

// Persistence belongs to the root alone, so the answer for a child comes from climbing to its root
// and looking that up.
bool SceneObject::IsPersistent() const {
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  for (const auto& r : World::Current().PersistentRoots())
    if (r.get() == root) return true;
  return false;
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  // A root has no parent to ask, so being in the world stands in for it; a tree built outside the
  // world therefore stays inactive.
  const bool parent_active = parent_ ? parent_->active_in_hierarchy_ : in_world_;
  RefreshActivity(parent_active);
}

void SceneObject::RefreshActivity(bool parent_active) {
  const bool now = parent_active && active_self_;
  // Descendants depend on this object only through this result, so an unchanged result ends the
  // walk here.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  TreeChanged();
  if (now) {
    // Flags first for the whole subtree, so creation hooks can find every newly active object.
    for (auto& child : children_) child->RefreshActivityFlagsOnly(true);
    World::RunCreationHooks(*this);
    return;
  }
  // Indexed loop, because OnDisable may add a component and reallocate the vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.enable_sent_) {
      c.enable_sent_ = false;
      c.sequences_.clear();
      c.OnDisable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity(false);
}

// Sends no hooks. Each object passes its own result down, so a child switched off by its own flag
// keeps its whole subtree inactive under an active parent.
void SceneObject::RefreshActivityFlagsOnly(bool parent_active) {
  TreeChanged();
  active_in_hierarchy_ = parent_active && active_self_;
  for (auto& child : children_) child->RefreshActivityFlagsOnly(active_in_hierarchy_);
}

// Moves the object with its subtree; a null parent makes it a root of the loaded scene, even when
// it came from under a persistent object. Without keep_world_pose the local values stay and the
// world pose follows the new parent.
void SceneObject::SetParent(SceneObject* parent, bool keep_world_pose) {
  if (parent == parent_) return;
  TreeChanged();
  // The walk begins at the new parent itself, so making an object its own parent is refused too.
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: '" + name_ + "' cannot become a child of its own descendant");
      return;
    }
  // Read before the move, while the old parent still defines the pose.
  const Pose2D world = WorldPose();
  const float world_z = Position().z;
  auto& rt = World::Current();
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    self = parent_->DetachChild(this);
  } else {
    for (auto* roots : {&rt.scene_roots_, &rt.persistent_roots_}) {
      auto it = std::find_if(roots->begin(), roots->end(), [this](const auto& r) { return r.get() == this; });
      if (it != roots->end()) {
        self = std::move(*it);
        roots->erase(it);
        break;
      }
    }
  }
  if (!self) {
    Log::Error("SetParent: '" + name_ + "' is not in the world");
    return;
  }
  if (parent) {
    parent->AttachChild(std::move(self), parent->children_.size());
  } else {
    parent_ = nullptr;
    PoseChanged();
    rt.scene_roots_.push_back(std::move(self));
  }
  if (keep_world_pose) {
    SetPosition({world.position, world_z});
    SetRotation(world.rotation);
    // World scale 6 under a parent scale of 2 gives local 3. A zero parent scale cannot be divided
    // out, so the world scale is kept as the local one.
    const Pose2D parent_pose = parent_ ? parent_->WorldPose() : Pose2D{};
    local_scale_.x = parent_pose.scale.x != 0 ? world.scale.x / parent_pose.scale.x : world.scale.x;
    local_scale_.y = parent_pose.scale.y != 0 ? world.scale.y / parent_pose.scale.y : world.scale.y;
    PoseChanged();
  }
  // Last, so that hooks sent from here see the final parent and pose.
  RefreshActivity(parent_ ? parent_->active_in_hierarchy_ : in_world_);
}

// An index past the end appends: 9 with three children inserts at 3. Activity is not updated here;
// SetParent does that after attaching.
void SceneObject::AttachChild(std::unique_ptr<SceneObject> child, size_t index) {
  TreeChanged();
  child->parent_ = this;
  child->PoseChanged();
  child->SetInWorld(in_world_);
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                   std::move(child));
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  TreeChanged();
  auto owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  owned->PoseChanged();
  return owned;
}

void SceneObject::SetInWorld(bool in_world) {
  in_world_ = in_world;
  for (auto& child : children_) child->SetInWorld(in_world);
}

// Follows one name per segment, taking the first match among siblings without backtracking.
// Inactive children are found, those awaiting destruction are not, and an empty path gives this
// object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name_ == segment && !c->pending_destroy_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

void SceneObject::WatchPose(uint32_t tag) {
  // ForgetWorldPoses skips children whose pose is already invalid, so a watch set on a stale pose
  // could miss the next change. With a pending pose, settling fires the watch instead, and
  // computing here would settle it too early.
  if (!world_pose_valid_ && !pending_) ComputeWorldPose();
  pose_watch_ = tag;
}

void SceneObject::SetPendingPose(PendingPose* owed) {
  pending_ = owed;
  // Forgetting the cached pose makes the next read compute it, which settles the owed steps first.
  if (owed && world_pose_valid_) {
    // Its own watch waits for the steps to be made; the descendants' fire now.
    const uint32_t watch = std::exchange(pose_watch_, kNoWatch);
    ForgetWorldPoses();
    pose_watch_ = watch;
  }
}

// Needs a pending pose. It is cleared before Settle, so pose access during settling does not start
// it again.
void SceneObject::SettlePendingPose() const {
  PendingPose* owed = pending_;
  pending_ = nullptr;
  if (pose_watch_ != kNoWatch)
    World::Current().FiredPoseWatches().push_back(std::exchange(pose_watch_, kNoWatch));
  // Settling changes the pose through the setters, as the owed steps would have.
  owed->Settle(const_cast<SceneObject&>(*this));
}

void SceneObject::ComputeWorldPose() const {
  // Settling may change the local values, so it comes before they are read.
  SettlePose();
  const Pose2D local{
      local_position_.xy(), local_rotation_, {local_scale_.x, local_scale_.y}, local_position_.z};
  if (!parent_) {
    world_pose_ = local;
  } else {
    // Reading the parent's pose validates every ancestor first. Parent rotation 90 with local 30
    // gives 120; scales multiply and z adds.
    const Pose2D p = parent_->WorldPose();
    world_pose_ = Pose2D{p.Apply(local.position),
                         p.rotation + local.rotation,
                         {p.scale.x * local.scale.x, p.scale.y * local.scale.y},
                         p.z + local.z};
  }
  world_pose_valid_ = true;
}

// A watch fires once: its tag is handed to the world and reset, and must be set again for the next
// change.
void SceneObject::ForgetWorldPoses() {
  world_pose_valid_ = false;
  ++pose_version_;
  if (pose_watch_ != kNoWatch)
    World::Current().FiredPoseWatches().push_back(std::exchange(pose_watch_, kNoWatch));
  if (watcher_) watcher_->PoseForgotten(*this);
  // A valid pose implies valid ancestors, so below an invalid child there is nothing left to
  // forget.
  for (const auto& child : children_)
    if (child->world_pose_valid_) child->ForgetWorldPoses();
}

Vec3 SceneObject::Position() const {
  const Pose2D w = WorldPose();
  return {w.position, w.z};
}

void SceneObject::SetPosition(Vec3 world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  const Pose2D p = parent_->WorldPose();
  const Vec2 local = parent_->InverseTransformPoint(world.xy());
  // Depth is a plain offset, untouched by scale: world z 5 under a parent at 2 becomes local 3.
  SetLocalPosition({local, world.z - p.z});
}

void SceneObject::SetRotation(float world_degrees) {
  SetLocalRotation(parent_ ? world_degrees - parent_->WorldPose().rotation : world_degrees);
}

// Undoes translation, rotation and scale in that order. With the object at (10, 0), unrotated and
// scaled by 2, world (14, 0) becomes (2, 0). An axis with zero scale yields 0.
Vec2 SceneObject::InverseTransformPoint(Vec2 world) const {
  const Pose2D w = WorldPose();
  const Vec2 unrotated = Rotate(world - w.position, -w.rotation);
  return {w.scale.x != 0 ? unrotated.x / w.scale.x : 0, w.scale.y != 0 ? unrotated.y / w.scale.y : 0};
}

Component& SceneObject::AddComponent(std::type_index type) {
  const TypeInfo* info = World::Current().GetRegistry().Find(type);
  ENGINE_CHECK(info, "component type is not registered");
  return AddComponent(*info);
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
  ENGINE_CHECK(type.make, "cannot add an abstract component type");
  TreeChanged();
  components_.push_back(type.make());
  Component& c = *components_.back();
  // Owner and type are set before registration and the hooks, which may rely on them.
  c.owner_ = this;
  c.type_ = &type;
  World::Current().RegisterComponent(c);
  if (active_in_hierarchy_ && !pending_destroy_) {
    c.created_ = true;
    c.OnCreate();
    // Checked again because OnCreate may have disabled the component, deactivated the object or
    // already caused OnEnable to be sent. On an inactive object creation waits until it becomes
    // active.
    if (c.enabled_ && active_in_hierarchy_ && !c.enable_sent_) {
      c.enable_sent_ = true;
      c.OnEnable();
      World::Current().QueueFirstFrame(c);
    }
  }
  return c;
}

// Lists an object's own components before its children's; an inactive or doomed object cuts off
// its whole subtree. Disabled components still receive. The untyped pointer is an OperationInfo,
// cast back in BroadcastMessage.
void SceneObject::CollectReceivers(std::string_view name, ValueKind argument,
                                   std::vector<std::pair<Component*, const void*>>& out) {
  if (!active_in_hierarchy_ || pending_destroy_) return;
  for (const auto& c : components_)
    if (c->IsAlive())
      if (const OperationInfo* op = c->Type().FindOperation(name, argument)) out.push_back({c.get(), op});
  for (const auto& child : children_) child->CollectReceivers(name, argument, out);
}

bool SceneObject::BroadcastMessage(std::string_view name, const Value& argument) {
  // Receivers are collected first: an operation may add or remove objects under this one.
  std::vector<std::pair<Component*, const void*>> receivers;
  CollectReceivers(name, KindOf(argument), receivers);
  if (receivers.empty()) {
    Log::Error("BroadcastMessage " + std::string(name) + " has no receiver on '" + Path() + "'");
    return false;
  }
  // An earlier receiver may destroy a later one, so each is checked through its Ref just before
  // its call. The result is true once receivers were found, even if some are then skipped.
  std::vector<Ref<Component>> alive;
  alive.reserve(receivers.size());
  for (auto& [c, op] : receivers) alive.emplace_back(c);
  for (size_t i = 0; i < receivers.size(); ++i)
    if (alive[i])
      InvokeOperation(*alive[i], *static_cast<const OperationInfo*>(receivers[i].second), argument,
                      "message to '" + Path() + "'");
  return true;
}

}  // namespace engine
