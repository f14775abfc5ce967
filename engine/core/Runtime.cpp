/*
 * Owns the scene objects and drives them through load, frame and destruction. Frame advances time
 * and input, runs first-frame hooks, physics, UI, frame hooks, sequences, late hooks and
 * rendering, and only then carries out queued destroys and a pending scene load. Components sit in
 * flat lists by creation order; destroying one leaves a null in its slot, so loops by index keep
 * their place until Compact closes the gaps. Creation hooks run only after an object is in the
 * world with its activity flags set.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Register.h"
#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneBuilder.h"
#include "engine/content/TiledImporter.h"
#include "engine/core/Check.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Each runtime remembers the one that was current before it, so nested runtimes can hand this
// pointer back.
Runtime* current_runtime = nullptr;

// Accepts 1 to 64 letters, digits or underscores, so a scene name with a slash or dot, such as
// "../a", never becomes part of a file lookup. The unsigned char parameter matters: isalnum is
// undefined for negative values.
bool IsPlainIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

void Time::Reset() {
  scale_ = 1;
  delta_ = unscaled_delta_ = 0;
  elapsed_ = unscaled_elapsed_ = 0;
  frame_count_ = 0;
  alpha_ = 0;
  in_physics_ = false;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      previous_current_(current_runtime),
      registry_(std::make_unique<Registry>()),
      resources_(std::make_unique<Resources>(options_.assets_dir)),
      input_(std::make_unique<Input>()),
      physics_(std::make_unique<PhysicsWorld>()) {
  // Made current before the component types are registered and the build list is read, so code
  // reached from there can already use Current().
  current_runtime = this;
  Time::Reset();
#ifdef SPARKROLL_GENERATED_ASSETS
  resources_->AddSearchDir(SPARKROLL_GENERATED_ASSETS);  // sounds synthesised at build time
#endif
  RegisterEngineComponents(*registry_);
  map_importer_ = ImportTiledMap;
  LoadBuildList();
}

Runtime::~Runtime() {
  // Every object gets its disable and destroy hooks, so class-wide instances are released; the hooks
  // must see this runtime even if another one was created meanwhile.
  Runtime* outer = current_runtime;
  current_runtime = this;
  // DestroyNow takes the root out of its list, which is what ends this loop. Scene roots go before
  // persistent ones.
  for (auto* roots : {&scene_roots_, &persistent_roots_})
    while (!roots->empty()) DestroyNow(*roots->back());
  systems_.clear();
  // If this runtime was current, the earlier one comes back; if another had taken over, that one
  // stays current.
  current_runtime = outer == this ? previous_current_ : outer;
}

Runtime& Runtime::Current() {
  ENGINE_CHECK(current_runtime, "no runtime is current");
  return *current_runtime;
}

bool Runtime::HasCurrent() { return current_runtime != nullptr; }

void Runtime::AddSystem(std::unique_ptr<RuntimeSystem> system) { systems_.push_back(std::move(system)); }

void Runtime::LoadBuildList() {
  build_list_.clear();
  auto text = resources_->ReadText("scenes/build.json");
  if (!text) {
    Log::Warning("no scenes/build.json under '" + options_.assets_dir + "': no scene can be loaded by name");
    return;
  }
  // With exceptions turned off, a syntax error gives a discarded value, which the next test
  // catches.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
    Log::Error("scenes/build.json must be {\"scenes\": [names...]}");
    return;
  }
  // A skipped entry takes no index: if the second of three names is bad, the third gets build
  // index 1.
  for (const auto& s : json["scenes"])
    if (s.is_string() && IsPlainIdentifier(s.get<std::string>())) build_list_.push_back(s.get<std::string>());
    else Log::Warning("scenes/build.json: skipped scene entry " + s.dump());
  if (auto it = json.find("layers"); it != json.end() && it->is_array()) {
    std::vector<std::string> names;
    // An entry that is not a string becomes an empty name instead of being dropped, because the
    // position in the array is the layer number.
    for (const auto& l : *it) names.push_back(l.is_string() ? l.get<std::string>() : std::string());
    Layers::SetNames(std::move(names));
  }
}

int Runtime::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i] == name) return static_cast<int>(i);
  return -1;
}

bool Runtime::CanLoadScene(std::string_view name) const { return IsPlainIdentifier(name) && BuildIndexOf(name) >= 0; }

// Only records the name; the switch happens at the end of Frame, when no hook of the old scene is
// running. When several loads are asked for in one frame, the last valid one wins.
void Runtime::RequestSceneLoad(std::string_view name) {
  if (!IsPlainIdentifier(name)) {
    Log::Error("LoadScene: refused scene name '" + std::string(name) + "' (letters, digits and _ only)");
    return;
  }
  if (BuildIndexOf(name) < 0) {
    Log::Error("LoadScene: scene '" + std::string(name) + "' is not in the build list");
    return;
  }
  if (!pending_scene_.empty() && pending_scene_ != name)
    Log::Warning("LoadScene: '" + std::string(name) + "' replaces the pending load of '" + pending_scene_ + "'");
  pending_scene_ = std::string(name);
}

// Switches at once instead of at the end of the frame. False can also mean that the scene file
// could not be read, and by then the old scene is already gone.
bool Runtime::LoadSceneNow(std::string_view name) {
  if (!CanLoadScene(name)) {
    Log::Error("LoadScene: scene '" + std::string(name) + "' cannot be loaded (not a plain name in the build list)");
    return false;
  }
  pending_scene_.clear();
  UnloadScene();
  return BuildScene(std::string(name));
}

// Systems hear of the unload while the objects still exist. Queued destroys are finished first,
// then the remaining roots go from last to first; persistent roots stay.
void Runtime::UnloadScene() {
  for (auto& s : systems_) s->SceneUnloading();
  FlushDestroys();
  // Unless persistent objects keep bodies, the world goes with the scene.
  if (!physics_->TracksAnyUnder(persistent_roots_)) physics_->PrepareToDrop();
  while (!scene_roots_.empty()) DestroyNow(*scene_roots_.back());
  Compact();
  if (physics_->BodyCount() == 0) physics_->Reset();
  else Log::Warning("persistent objects keep physics bodies; the physics world is not renewed");
  // Time left over from the old scene must not cause a physics step in the new one.
  physics_accumulator_ = 0;
}

// Works in passes: build every object, resolve references, set activity flags, then run creation
// hooks, so a hook in the first object can already use the last one. Listeners of the scene-loaded
// signal are called after all of that.
bool Runtime::BuildScene(const std::string& name) {
  const Result<nlohmann::json> json = resources_->SceneFile(name);
  if (!json) {
    Log::Error(json.error());
    return false;
  }
  // Set before any hook runs, so hooks see the new scene as the active one.
  active_scene_ = {name, BuildIndexOf(name)};
  LoadContext ctx;
  ctx.source = "scene " + name;
  SceneBuilder builder(*this);
  std::vector<SceneObject*> built;
  if (auto it = json->find("objects"); it != json->end() && it->is_array()) {
    for (const auto& entry : *it)
      if (auto object = builder.Build(entry, ctx, "")) {
        // Ownership moves to scene_roots_ two lines on; the raw pointers keep the roots of this
        // file apart for the later passes.
        built.push_back(object.get());
        object->SetInWorld(true);
        scene_roots_.push_back(std::move(object));
      }
  } else {
    ctx.Warn("objects", "a scene file is {\"objects\": [...]}");
  }
  ctx.roots = built;
  ctx.RunFixups();
  // All objects exist before the first creation hook runs.
  for (SceneObject* root : built) root->RefreshActivityFlagsOnly(true);
  for (size_t i = 0; i < built.size(); ++i)
    if (built[i]->IsAlive()) RunCreationHooks(*built[i]);
  scene_loaded_.Emit(active_scene_);
  return true;
}

// Visits parents before children. A disabled component still gets OnCreate, but OnEnable waits
// until it is enabled. The created_ and enable_sent_ flags make a repeated call over the same tree
// harmless.
void Runtime::RunCreationHooks(SceneObject& root) {
  if (!root.active_in_hierarchy_ || root.pending_destroy_) return;
  // A hook may end or deactivate its own object; this watcher lets the loop notice before it
  // touches the object again.
  Ref<SceneObject> alive(root);
  // Goes by index because a hook may add components, which would invalidate iterators; the added
  // ones are reached by this same loop.
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
    }
    if (!alive || !root.active_in_hierarchy_) return;
    if (c.enabled_ && !c.enable_sent_ && !root.pending_destroy_) {
      // Set before the call, so that if the hook leads back here OnEnable is not sent twice.
      c.enable_sent_ = true;
      c.OnEnable();
      if (!c.started_) Current().QueueFirstFrame(c);
    }
  }
  for (size_t i = 0; i < root.children_.size(); ++i) RunCreationHooks(*root.children_[i]);
}

// Each list position is stored in the component, so Unlist can clear its entries without
// searching. A component without a type enters no hook list and gets none of the three per-frame
// hooks.
void Runtime::RegisterComponent(Component& component) {
  component.runtime_index_ = components_.size();
  components_.push_back(&component);
  const uint8_t hooks = component.type_ ? component.type_->tick_hooks : 0;
  for (int k = 0; k < kTickHookCount; ++k)
    if (hooks & (1u << k)) {
      component.tick_slot_[k] = static_cast<uint32_t>(tick_lists_[k].size());
      tick_lists_[k].push_back(&component);
    }
}

void Runtime::QueueFirstFrame(Component& component) { first_frame_queue_.push_back(&component); }

void Runtime::ListSequences(Component& component) {
  if (component.sequence_slot_ != Component::kNotListed) return;
  // Sequences tick in creation order, as they would walking every component.
  size_t at = sequenced_.size();
  while (at > 0 && (!sequenced_[at - 1] || sequenced_[at - 1]->runtime_index_ > component.runtime_index_)) --at;
  sequenced_.insert(sequenced_.begin() + static_cast<std::ptrdiff_t>(at), &component);
  for (size_t i = at; i < sequenced_.size(); ++i)
    if (sequenced_[i]) sequenced_[i]->sequence_slot_ = static_cast<uint32_t>(i);
  // One listed before the entry being ticked waits for the next frame, as it would have.
  if (at <= sequence_cursor_) ++sequence_cursor_;
}

// Clears slots instead of erasing them, so the stored positions of other components stay right and
// a loop in progress does not skip one. The component keeps its runtime_index_, which DestroyNow
// uses to recognise it as unlisted.
void Runtime::Unlist(Component& c) {
  components_[c.runtime_index_] = nullptr;
  for (int k = 0; k < kTickHookCount; ++k)
    if (c.tick_slot_[k] != Component::kNotListed) tick_lists_[k][c.tick_slot_[k]] = nullptr;
  if (c.sequence_slot_ != Component::kNotListed) sequenced_[c.sequence_slot_] = nullptr;
  needs_compaction_ = true;
}

// The hooks come last, when the object is already in the root list and its flags are set, so they
// can find it and query its state.
void Runtime::AddRoot(std::unique_ptr<SceneObject> root) {
  root->parent_ = nullptr;
  root->PoseChanged();
  root->SetInWorld(true);
  SceneObject& r = *root;
  scene_roots_.push_back(std::move(root));
  r.RefreshActivityFlagsOnly(true);
  RunCreationHooks(r);
}

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  SceneObject& o = *object;
  if (parent) {
    parent->AttachChild(std::move(object), parent->ChildCount());
    o.RefreshActivityFlagsOnly(parent->ActiveInHierarchy());
  } else {
    AddRoot(std::move(object));
  }
  return o;
}

// Returns null when the template cannot be built. A null position or rotation leaves the
// template's own value in place.
SceneObject* Runtime::Instantiate(const TemplateRef& ref, const Vec3* position, const float* rotation,
                                  SceneObject* parent) {
  SceneBuilder builder(*this);
  auto object = builder.BuildTemplate(ref);
  if (!object) return nullptr;
  SceneObject& o = *object;
  if (parent) {
    parent->AttachChild(std::move(object), parent->ChildCount());
  } else {
    o.SetInWorld(true);
    scene_roots_.push_back(std::move(object));
  }
  // The pose is set before the creation hooks run, so OnCreate and OnEnable already see the final
  // place.
  if (position) o.SetPosition(*position);
  if (rotation) o.SetRotation(*rotation);
  o.RefreshActivityFlagsOnly(parent ? parent->ActiveInHierarchy() : true);
  RunCreationHooks(o);
  return &o;
}

// Marks the whole subtree at once, which hides it from Find, but queues only the top object. The
// hooks and the deletion wait for FlushDestroys, so the object can still be used for the rest of
// the frame.
void Runtime::Destroy(SceneObject& object) {
  if (object.pending_destroy_) return;
  struct Mark {
    static void Run(SceneObject& o) {
      o.pending_destroy_ = true;
      for (auto& c : o.children_) Run(*c);
    }
  };
  Mark::Run(object);
  destroy_queue_.emplace_back(object);
}

void Runtime::Destroy(Component& component) { component_destroy_queue_.emplace_back(component); }

// Moves the owning pointer from one root list to the other. The object keeps its address, and
// UnloadScene passes it by because it empties only scene_roots_.
void Runtime::MakePersistent(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root != &object) Log::Warning("MakePersistent: '" + object.Name() + "' is not a root; its root '" + root->Name() + "' is kept instead");
  auto it = std::find_if(scene_roots_.begin(), scene_roots_.end(), [root](const auto& r) { return r.get() == root; });
  if (it == scene_roots_.end()) return;  // already persistent, or not in the world
  persistent_roots_.push_back(std::move(*it));
  scene_roots_.erase(it);
}

// Runs in three passes over the subtree: every OnDisable, then every OnDestroy, then the deletion.
// A hook can therefore still reach parents, children and siblings in memory.
void Runtime::DestroyNow(SceneObject& object) {
  struct Hooks {
    static void Disable(SceneObject& o) {
      for (auto& c : o.components_)
        if (c->enable_sent_) {
          // Cleared before the hook, so a nested disable does not send OnDisable again.
          c->enable_sent_ = false;
          c->sequences_.clear();
          c->OnDisable();
        }
      for (size_t i = 0; i < o.children_.size(); ++i) Disable(*o.children_[i]);
    }
    static void Destroy(Runtime& rt, SceneObject& o) {
      for (auto& c : o.components_) {
        if (c->created_) c->OnDestroy();
        rt.Unlist(*c);
      }
      for (size_t i = 0; i < o.children_.size(); ++i) Destroy(rt, *o.children_[i]);
    }
  };
  object.pending_destroy_ = true;
  Hooks::Disable(object);
  Hooks::Destroy(*this, object);
  // Unlist has nulled the slots of the whole subtree, so its queued components no longer match
  // their entry. This must come before the deletion because it reads each component.
  std::erase_if(first_frame_queue_, [this](Component* c) { return components_[c->runtime_index_] != c; });
  if (object.parent_) {
    object.parent_->DetachChild(&object);  // the returned owner deletes it here
    return;
  }
  for (auto* roots : {&scene_roots_, &persistent_roots_}) {
    auto it = std::find_if(roots->begin(), roots->end(), [&object](const auto& r) { return r.get() == &object; });
    if (it != roots->end()) {
      // Taken out of the list first, so the object's destructor runs when the list no longer holds
      // it.
      auto owned = std::move(*it);
      roots->erase(it);
      return;
    }
  }
}

// Repeats until both queues are empty, since a destroy hook may queue more. Each round works on a
// moved-out batch, so additions do not disturb the loop over it.
void Runtime::FlushDestroys() {
  while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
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
      // Null when the component was queued twice or went with its object earlier in this flush.
      if (!c) continue;
      if (c->enable_sent_) {
        c->enable_sent_ = false;
        c->sequences_.clear();
        c->OnDisable();
      }
      if (c->created_) c->OnDestroy();
      Unlist(*c);
      std::erase(first_frame_queue_, c);
      auto& list = c->owner_->components_;
      // Erasing the owning pointer deletes the component, so nothing may use c after this line.
      std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    components.clear();
    if (component_destroy_queue_.empty()) component_destroy_queue_.swap(components);
  }
}

namespace {

/// Drops the null entries of `list`, keeping the order, and tells each component its new place.
template <class Slot>
void CompactList(std::vector<Component*>& list, Slot&& slot) {
  // The write position never passes the read position, so the list is packed in place: A, null, B
  // becomes A, B and B's slot changes from 2 to 1.
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r)
    if (Component* c = list[r]) {
      slot(*c) = static_cast<uint32_t>(w);
      list[w++] = c;
    }
  list.resize(w);
}

}  // namespace

// Renumbers components in their existing order, so the creation-order comparison in ListSequences
// still holds. Every stored position is rewritten along with its list.
void Runtime::Compact() {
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

template <class Fn>
void Runtime::ForEachTicking(Fn&& fn) {
  // By index: hooks may create components (appended, not yet started) but never delete any.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    // A component gets no ticks before its first-frame hook has been reached, even if it is
    // already enabled.
    if (c && c->started_ && c->IsActiveAndEnabled()) fn(*c);
  }
}

template <class Fn>
void Runtime::ForEachTicking(TickHook hook, Fn&& fn) {
  // As above, over the components whose type overrides the hook: the same ones in the same order.
  const std::vector<Component*>& list = tick_lists_[hook];
  // The size is read again on each turn, because a hook may append to this list.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) fn(*c);
  }
}

// Ticks first and tidies afterwards. The cursor is a member so that ListSequences can correct it
// when a tick starts a sequence on another component.
void Runtime::TickSequences(float scaled_dt) {
  for (sequence_cursor_ = 0; sequence_cursor_ < sequenced_.size(); ++sequence_cursor_) {
    Component* c = sequenced_[sequence_cursor_];
    if (!c || c->sequences_.empty() || !c->started_ || !c->IsActiveAndEnabled()) continue;
    for (size_t i = 0; i < c->sequences_.size(); ++i) c->sequences_[i].Tick(scaled_dt);
    // Finished sequences go only after all of this component's have ticked, so the index loop
    // above skips none.
    std::erase_if(c->sequences_, [](const Sequence& s) { return s.Done(); });
  }
  sequence_cursor_ = 0;
  size_t w = 0;
  for (size_t r = 0; r < sequenced_.size(); ++r) {
    Component* c = sequenced_[r];
    if (!c) continue;  // destroyed
    if (c->sequences_.empty()) {
      // Marks the component as off the list, so its next sequence can list it again.
      c->sequence_slot_ = Component::kNotListed;
      continue;
    }
    c->sequence_slot_ = static_cast<uint32_t>(w);
    sequenced_[w++] = c;
  }
  sequenced_.resize(w);
}

void Runtime::RunFirstFrames() {
  if (first_frame_queue_.empty()) return;
  std::vector<Component*> queue;
  // Hooks that enable further components fill the now empty member queue, and those wait for the
  // next frame.
  queue.swap(first_frame_queue_);
  for (size_t i = 0; i < queue.size(); ++i) {
    Component* c = queue[i];
    if (components_[c->runtime_index_] != c) continue;  // destroyed meanwhile
    // Also covers a component queued twice, by being disabled and enabled again before its first
    // frame: the second entry finds started_ set.
    if (c->started_ || !c->IsActiveAndEnabled()) continue;  // re-queued by its next OnEnable
    c->started_ = true;
    c->OnFirstFrame();
  }
  queue.clear();
  if (first_frame_queue_.empty()) first_frame_queue_.swap(queue);  // its room serves the next frames
}

// Banks scaled frame time and spends it in fixed steps. If 2.5 steps are banked and the limit
// allows it, two run and alpha_ becomes 0.5, the fraction left over. At a time scale of zero or
// below nothing changes, so alpha_ keeps its last value.
void Runtime::RunPhysics() {
  if (Time::Scale() <= 0) return;
  physics_accumulator_ += Time::delta_;
  int steps = 0;
  while (physics_accumulator_ >= Time::kFixedStep && steps < Time::kMaxStepsPerFrame) {
    Time::in_physics_ = true;
    ForEachTicking(kTickPhysics, [](Component& c) { c.OnPhysicsTick(); });
    physics_->Step(Time::kFixedStep);
    // Contacts are delivered after every step, so the next physics hooks already see their
    // effects.
    physics_->DeliverContacts();
    Time::in_physics_ = false;
    physics_accumulator_ -= Time::kFixedStep;
    ++steps;
  }
  // At the step limit, a remainder above one step is cut to exactly one. That gives an alpha_ of 1
  // and leaves one step ready for the next frame, so slow frames cannot pile up ever more work.
  if (steps == Time::kMaxStepsPerFrame && physics_accumulator_ > Time::kFixedStep)
    physics_accumulator_ = Time::kFixedStep;  // drop the backlog of a long stall
  Time::alpha_ = static_cast<float>(physics_accumulator_ / Time::kFixedStep);
}

void Runtime::Frame(float unscaled_dt) {
  Time::unscaled_delta_ = unscaled_dt;
  // At a scale of 0.5, a frame of 0.02 s advances game time by 0.01 s, while the unscaled clock
  // gets the full 0.02 s.
  Time::delta_ = unscaled_dt * Time::scale_;
  Time::unscaled_elapsed_ += unscaled_dt;
  Time::elapsed_ += Time::delta_;
  ++Time::frame_count_;
  input_->Update(unscaled_dt);

  RunFirstFrames();
  RunPhysics();
  for (auto& s : systems_) s->DispatchUi();
  ForEachTicking(kTickFrame, [](Component& c) { c.OnFrame(); });
  TickSequences(Time::delta_);
  ForEachTicking(kTickLateFrame, [](Component& c) { c.OnLateFrame(); });
  for (auto& s : systems_) s->Render();

  // Deleting only here means that the hooks, sequences and rendering above never lose an object
  // queued with Destroy in this frame.
  FlushDestroys();
  if (!pending_scene_.empty()) {
    // The name is taken out before the switch, so a load requested by an unload or creation hook
    // is kept for the next frame and not overwritten.
    std::string name = std::move(pending_scene_);
    pending_scene_.clear();
    UnloadScene();
    BuildScene(name);
  }
  Compact();
}

// Held input is released before systems and components are told, so their handlers see the
// released state.
void Runtime::SetFocus(bool focused) {
  if (!focused) input_->ReleaseAll();
  for (auto& s : systems_) s->FocusChanged(focused);
  ForEachTicking([focused](Component& c) { c.OnFocusChange(focused); });
}

void Runtime::RequestQuit() {
  if (quit_requested_) return;
  // Set before the hooks run, so an OnQuit that asks to quit again returns at once.
  quit_requested_ = true;
  ForEachTicking([](Component& c) { c.OnQuit(); });
}

namespace {

/// Whether `o` is the last object of `path` ("a/b/c": c, whose parent is b, whose parent is a), read
/// from its end, so that a lookup allocates nothing.
bool MatchesPath(const SceneObject& o, std::string_view path, bool rooted) {
  const SceneObject* at = &o;
  for (;;) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Reaches null when the path has more segments than the object has ancestors, as with "a/b"
    // tested on a root named "b".
    if (!at || at->Name() != name) return false;
    if (slash == std::string_view::npos) break;
    path = path.substr(0, slash);
    at = at->Parent();
  }
  // "/a/b" needs a to be a root, while "a/b" matches at any depth.
  return !rooted || at->Parent() == nullptr;
}

// Visits each parent before its children and stops as soon as the visitor returns true. An
// inactive or pending-destroy object hides its whole subtree.
template <class Visit>
bool WalkActive(const std::vector<std::unique_ptr<SceneObject>>& roots, Visit&& visit) {
  struct Rec {
    static bool Run(const SceneObject& o, Visit& v) {
      if (!o.ActiveInHierarchy() || o.IsPendingDestroy()) return false;
      if (v(o)) return true;
      for (const auto& c : o.Children())
        if (Run(*c, v)) return true;
      return false;
    }
  };
  for (const auto& r : roots)
    if (Rec::Run(*r, visit)) return true;
  return false;
}

}  // namespace

// The first match in tree order wins, and persistent roots are searched only when the scene has
// none. A leading slash ties the path to a root.
SceneObject* Runtime::Find(std::string_view name_or_path) const {
  const bool rooted = !name_or_path.empty() && name_or_path.front() == '/';
  if (rooted) name_or_path.remove_prefix(1);
  const SceneObject* found = nullptr;
  auto visit = [&](const SceneObject& o) {
    if (MatchesPath(o, name_or_path, rooted)) found = &o;
    return found != nullptr;
  };
  if (!WalkActive(scene_roots_, visit)) WalkActive(persistent_roots_, visit);
  return const_cast<SceneObject*>(found);
}

SceneObject* Runtime::FindWithTag(std::string_view tag) const {
  const SceneObject* found = nullptr;
  auto visit = [&](const SceneObject& o) {
    if (o.Tag() == tag) found = &o;
    return found != nullptr;
  };
  if (!WalkActive(scene_roots_, visit)) WalkActive(persistent_roots_, visit);
  return const_cast<SceneObject*>(found);
}

void Runtime::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  auto visit = [&](const SceneObject& o) {
    if (o.Tag() == tag) out.push_back(const_cast<SceneObject*>(&o));
    // Never stops the walk, so matches from both root lists are collected. They are appended to
    // out, which is not cleared first.
    return false;
  };
  WalkActive(scene_roots_, visit);
  WalkActive(persistent_roots_, visit);
}

// Gives a flat array with each parent before its children. Unlike the Find methods it includes
// inactive and pending-destroy objects.
nlohmann::json Runtime::DumpTree() const {
  nlohmann::json objects = nlohmann::json::array();
  struct Rec {
    static void Run(const SceneObject& o, nlohmann::json& out) {
      nlohmann::json entry;
      entry["path"] = o.Path();
      entry["name"] = o.Name();
      entry["active"] = o.ActiveSelf();
      entry["active_in_hierarchy"] = o.ActiveInHierarchy();
      const Vec3 p = o.Position();
      entry["position"] = {p.x, p.y, p.z};
      entry["rotation"] = o.Rotation();
      entry["scale"] = {o.LocalScale().x, o.LocalScale().y, o.LocalScale().z};
      entry["tag"] = o.Tag();
      entry["layer"] = o.Layer();
      entry["persistent"] = o.IsPersistent();
      nlohmann::json components = nlohmann::json::object();
      for (const auto& c : o.Components()) {
        nlohmann::json fields = nlohmann::json::object();
        fields["enabled"] = c->IsEnabled();
        for (const auto& f : c->Type().fields) fields[f.name] = f.write(*c);
        std::string key = c->Type().name;
        // JSON keys must be unique, so three components of type T on one object become T, T#2 and
        // T#3, in component order.
        for (int n = 2; components.contains(key); ++n) key = c->Type().name + "#" + std::to_string(n);
        components[key] = std::move(fields);
      }
      entry["components"] = std::move(components);
      out.push_back(std::move(entry));
      for (const auto& child : o.Children()) Run(*child, out);
    }
  };
  for (const auto& r : scene_roots_) Rec::Run(*r, objects);
  for (const auto& r : persistent_roots_) Rec::Run(*r, objects);
  return nlohmann::json{{"scene", active_scene_.name},
                        {"build_index", active_scene_.build_index},
                        {"time_scale", Time::Scale()},
                        {"frame", Time::FrameCount()},
                        {"objects", std::move(objects)}};
}

}  // namespace engine
