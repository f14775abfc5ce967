/*
 * Keeps the objects and components of a running world, sends their life-cycle hooks and ticks
 * their sequences. Roots own their trees, while the component, tick, sequence and first-frame
 * lists hold plain pointers, and each component stores its place in the first three. Leaving a
 * list therefore nulls an entry instead of erasing it, and Compact closes the gaps later. Destroy
 * only marks and queues; FlushDestroys runs the hooks and deletes.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

World* current_world = nullptr;

/// Drops the null entries of `list`, keeping the order, and tells each component its new place.
template <class Slot>
void CompactList(std::vector<Component*>& list, Slot&& slot) {
  // The write index never passes the read index, so packing in place loses nothing: [A, null, B]
  // becomes [A, B], with B's slot going from 2 to 1.
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r)
    if (Component* c = list[r]) {
      slot(*c) = static_cast<uint32_t>(w);
      list[w++] = c;
    }
  list.resize(w);
}

}  // namespace

TimeState& Time::Now() {
  // Shared by all calls made while no world is current, so a scale set then stays in it and does
  // not reach a world created later.
  static TimeState spare;
  return current_world ? current_world->Clock() : spare;
}

// The world that was current is remembered before this one takes its place, so nested worlds hand
// back in reverse order.
World::World() : previous_current_(current_world), registry_(std::make_unique<Registry>()) {
  current_world = this;
}

World::~World() {
  if (current_world == this) current_world = previous_current_;
}

void World::TearDown() {
  // Every object gets its disable and destroy hooks, so class-wide instances are released; the hooks
  // must see this world even if another one was created meanwhile.
  World* outer = current_world;
  current_world = this;
  // DestroyNow takes the root out of its list, which is what ends the loop. Testing for empty each
  // time also catches roots that hooks add to the list being emptied.
  for (auto* roots : {&scene_roots_, &persistent_roots_})
    while (!roots->empty()) DestroyNow(*roots->back());
  while (!systems_.empty()) systems_.pop_back();
  // If this world was current, the one before it takes over; otherwise the newer world that was
  // current on entry stays so.
  current_world = outer == this ? previous_current_ : outer;
}

World& World::Current() {
  ENGINE_CHECK(current_world, "no runtime is current");
  return *current_world;
}

bool World::HasCurrent() {
  return current_world != nullptr;
}

void World::AddSystem(std::unique_ptr<RuntimeSystem> system) {
  systems_.push_back(std::move(system));
}

// Goes parent first, then children, and may be called again on the same tree: created_ and
// enable_sent_ keep a hook from being sent twice. The loops use indexes and read the size afresh,
// because a hook may add components or children and so reallocate the vectors.
void World::RunCreationHooks(SceneObject& root) {
  if (!root.active_in_hierarchy_ || root.pending_destroy_) return;
  Ref<SceneObject> alive(root);
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
    }
    // OnCreate may have removed or deactivated the object, so this is tested before its members
    // are touched again.
    if (!alive || !root.active_in_hierarchy_) return;
    if (c.enabled_ && !c.enable_sent_ && !root.pending_destroy_) {
      c.enable_sent_ = true;
      c.OnEnable();
      if (!c.started_) Current().QueueFirstFrame(c);
    }
  }
  for (size_t i = 0; i < root.children_.size(); ++i) RunCreationHooks(*root.children_[i]);
}

void World::RegisterComponent(Component& component) {
  component.runtime_index_ = components_.size();
  components_.push_back(&component);
  // Bit k of the mask enters the component in tick list k; a component without a type gets no tick
  // hooks.
  const uint8_t hooks = component.type_ ? component.type_->tick_hooks : 0;
  for (int k = 0; k < kTickHookCount; ++k)
    if (hooks & (1u << k)) {
      component.tick_slot_[k] = static_cast<uint32_t>(tick_lists_[k].size());
      tick_lists_[k].push_back(&component);
    }
}

void World::QueueFirstFrame(Component& component) {
  first_frame_queue_.push_back(&component);
}

void World::ListSequences(Component& component) {
  if (component.sequence_slot_ != Component::kNotListed) return;
  // Sequences tick in creation order, as they would walking every component.
  size_t at = sequenced_.size();
  // Null entries are stepped over, since they have no creation index to compare.
  while (at > 0 && (!sequenced_[at - 1] || sequenced_[at - 1]->runtime_index_ > component.runtime_index_))
    --at;
  sequenced_.insert(sequenced_.begin() + static_cast<std::ptrdiff_t>(at), &component);
  // The insertion moved everything behind it by one, so the stored slots are renumbered from there
  // on.
  for (size_t i = at; i < sequenced_.size(); ++i)
    if (sequenced_[i]) sequenced_[i]->sequence_slot_ = static_cast<uint32_t>(i);
  // One listed before the entry being ticked waits for the next frame, as it would have.
  if (at <= sequence_cursor_) ++sequence_cursor_;
}

// Nulling keeps every other component's stored place valid, and lets a list be walked by index
// while hooks destroy components.
void World::Unlist(Component& c) {
  components_[c.runtime_index_] = nullptr;
  for (int k = 0; k < kTickHookCount; ++k)
    if (c.tick_slot_[k] != Component::kNotListed) tick_lists_[k][c.tick_slot_[k]] = nullptr;
  if (c.sequence_slot_ != Component::kNotListed) sequenced_[c.sequence_slot_] = nullptr;
  needs_compaction_ = true;
}

void World::AddRoot(std::unique_ptr<SceneObject> root) {
  root->parent_ = nullptr;
  // A world pose computed under a former parent no longer holds for a root.
  root->PoseChanged();
  root->SetInWorld(true);
  SceneObject& r = *root;
  scene_roots_.push_back(std::move(root));
  r.RefreshActivityFlagsOnly(true);
  RunCreationHooks(r);
}

// Only stores the root: activity flags and creation hooks wait for StartSceneRoots, so a whole
// scene can be added first.
void World::AddSceneRoot(std::unique_ptr<SceneObject> root) {
  TreeChanged();
  root->SetInWorld(true);
  scene_roots_.push_back(std::move(root));
}

void World::StartSceneRoots(const std::vector<SceneObject*>& roots) {
  // All objects exist before the first creation hook runs.
  for (SceneObject* root : roots) root->RefreshActivityFlagsOnly(true);
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i]->IsAlive()) RunCreationHooks(*roots[i]);
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  SceneObject& o = *object;
  if (parent) {
    parent->AttachChild(std::move(object), parent->ChildCount());
    // The activity flag starts false, and hooks of components added later run at once only on an
    // active object.
    o.RefreshActivityFlagsOnly(parent->ActiveInHierarchy());
  } else {
    AddRoot(std::move(object));
  }
  return o;
}

SceneObject* World::Instantiate(const TemplateRef& ref, const Vec3* position, const float* rotation,
                                SceneObject* parent) {
  auto object = BuildTemplate(ref);
  if (!object) return nullptr;
  SceneObject& o = *object;
  if (parent) {
    parent->AttachChild(std::move(object), parent->ChildCount());
  } else {
    o.SetInWorld(true);
    TreeChanged();
    scene_roots_.push_back(std::move(object));
  }
  // Both values are in world space, so they are set after attaching to the parent, and before the
  // creation hooks, which then see the final pose. A null pointer keeps the template's own value.
  if (position) o.SetPosition(*position);
  if (rotation) o.SetRotation(*rotation);
  o.RefreshActivityFlagsOnly(parent ? parent->ActiveInHierarchy() : true);
  RunCreationHooks(o);
  return &o;
}

void World::Destroy(SceneObject& object) {
  if (object.pending_destroy_) return;
  TreeChanged();
  struct Mark {
    static void Run(SceneObject& o) {
      o.pending_destroy_ = true;
      for (auto& c : o.children_) Run(*c);
    }
  };
  // The whole subtree is marked but only its top is queued, as deleting that takes the descendants
  // along. A later Destroy on a marked descendant returns early.
  Mark::Run(object);
  destroy_queue_.emplace_back(object);
}

void World::Destroy(Component& component) {
  TreeChanged();
  component_destroy_queue_.emplace_back(component);
}

void World::MakePersistent(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root != &object)
    Log::Warning("MakePersistent: '" + object.Name() + "' is not a root; its root '" + root->Name() +
                 "' is kept instead");
  auto it = std::find_if(scene_roots_.begin(), scene_roots_.end(),
                         [root](const auto& r) { return r.get() == root; });
  if (it == scene_roots_.end()) return;  // already persistent, or not in the world
  TreeChanged();
  // Only ownership moves between the lists; the object stays at its address and no hooks run.
  persistent_roots_.push_back(std::move(*it));
  scene_roots_.erase(it);
}

void World::DestroySceneRoots() {
  while (!scene_roots_.empty()) DestroyNow(*scene_roots_.back());
}

// Works in two passes, so the whole subtree has been disabled before the first OnDestroy runs.
// Deletion comes last, once no list refers to the components.
void World::DestroyNow(SceneObject& object) {
  struct Hooks {
    static void Disable(SceneObject& o) {
      for (auto& c : o.components_)
        if (c->enable_sent_) {
          // Cleared before the hook, so a nested disable or destroy does not send OnDisable again.
          c->enable_sent_ = false;
          c->sequences_.clear();
          c->OnDisable();
        }
      for (size_t i = 0; i < o.children_.size(); ++i) Disable(*o.children_[i]);
    }
    static void Destroy(World& world, SceneObject& o) {
      for (auto& c : o.components_) {
        if (c->created_) c->OnDestroy();
        world.Unlist(*c);
      }
      for (size_t i = 0; i < o.children_.size(); ++i) Destroy(world, *o.children_[i]);
    }
  };
  object.pending_destroy_ = true;
  TreeChanged();
  Hooks::Disable(object);
  Hooks::Destroy(*this, object);
  // Unlist has nulled the entries of the destroyed components, which is how they are recognised.
  // This reads the components themselves, so it must come before they are deleted.
  std::erase_if(first_frame_queue_, [this](Component* c) { return components_[c->runtime_index_] != c; });
  if (object.parent_) {
    object.parent_->DetachChild(&object);  // the returned owner deletes it here
    return;
  }
  for (auto* roots : {&scene_roots_, &persistent_roots_}) {
    auto it =
        std::find_if(roots->begin(), roots->end(), [&object](const auto& r) { return r.get() == &object; });
    if (it != roots->end()) {
      // Held in a local so that the object is deleted on return, after its entry has left the root
      // list.
      auto owned = std::move(*it);
      roots->erase(it);
      return;
    }
  }
}

void World::FlushDestroys() {
  // Hooks may queue further destroys, so passes repeat until both queues are empty.
  while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
    // The batch is moved out first, so a hook that calls Destroy does not grow the vector being
    // walked.
    auto objects = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto& ref : objects)
      if (SceneObject* o = ref.Get()) DestroyNow(*o);
    objects.clear();
    if (destroy_queue_.empty()) destroy_queue_.swap(objects);  // its room serves the next frames
    auto components = std::move(component_destroy_queue_);
    component_destroy_queue_.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      if (c->enable_sent_) {
        c->enable_sent_ = false;
        c->sequences_.clear();
        c->OnDisable();
      }
      if (c->created_) c->OnDestroy();
      Unlist(*c);
      TreeChanged();
      std::erase(first_frame_queue_, c);
      auto& list = c->owner_->components_;
      // Erasing the owner's pointer deletes the component, so its hooks and the list removals come
      // before this.
      std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    components.clear();
    if (component_destroy_queue_.empty()) component_destroy_queue_.swap(components);
  }
}

// Changes stored places, so it must not run while one of these lists is being walked by index.
void World::Compact() {
  if (!needs_compaction_) return;
  size_t w = 0;
  for (size_t r = 0; r < components_.size(); ++r)
    if (Component* c = components_[r]) {
      c->runtime_index_ = w;
      components_[w++] = c;
    }
  components_.resize(w);
  for (int k = 0; k < kTickHookCount; ++k)
    CompactList(tick_lists_[k], [k](Component& c) -> uint32_t& { return c.tick_slot_[k]; });
  CompactList(sequenced_, [](Component& c) -> uint32_t& { return c.sequence_slot_; });
  needs_compaction_ = false;
}

void World::TickSequences(float scaled_dt) {
  // The cursor is a member so that ListSequences can shift it: with the cursor at 2, an insertion
  // at 1 moves the current entry to 3 and the cursor with it, so nothing is ticked twice.
  for (sequence_cursor_ = 0; sequence_cursor_ < sequenced_.size(); ++sequence_cursor_) {
    Component* c = sequenced_[sequence_cursor_];
    if (!c || c->sequences_.empty() || !c->started_ || !c->IsActiveAndEnabled()) continue;
    for (size_t i = 0; i < c->sequences_.size(); ++i) c->sequences_[i].Tick(scaled_dt);
    // Finished sequences go only after the inner loop, whose indexes an earlier erase would shift.
    std::erase_if(c->sequences_, [](const Sequence& s) { return s.Done(); });
  }
  sequence_cursor_ = 0;
  size_t w = 0;
  for (size_t r = 0; r < sequenced_.size(); ++r) {
    Component* c = sequenced_[r];
    if (!c) continue;  // destroyed
    if (c->sequences_.empty()) {
      // Marks the component as unlisted, so that ListSequences will accept it again.
      c->sequence_slot_ = Component::kNotListed;
      continue;
    }
    c->sequence_slot_ = static_cast<uint32_t>(w);
    sequenced_[w++] = c;
  }
  sequenced_.resize(w);
}

void World::RunFirstFrames() {
  if (first_frame_queue_.empty()) return;
  std::vector<Component*> queue;
  // Components queued by an OnFirstFrame hook land in the emptied member and wait for the next
  // call.
  queue.swap(first_frame_queue_);
  for (size_t i = 0; i < queue.size(); ++i) {
    Component* c = queue[i];
    if (components_[c->runtime_index_] != c) continue;      // destroyed meanwhile
    if (c->started_ || !c->IsActiveAndEnabled()) continue;  // re-queued by its next OnEnable
    // Set before the hook. A component disabled and enabled again before its first frame is queued
    // twice, and the second entry is skipped because of this flag.
    c->started_ = true;
    c->OnFirstFrame();
  }
  queue.clear();
  if (first_frame_queue_.empty()) first_frame_queue_.swap(queue);  // its room serves the next frames
}

}  // namespace engine
