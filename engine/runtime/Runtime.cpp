/*
 * Runs the game's world: it creates the resource, input and physics systems, loads scenes named in
 * the build list and advances everything one frame at a time. A scene requested during a frame is
 * only noted in pending_scene_; Frame swaps scenes after rendering, when its ticking passes are
 * over. LoadSceneNow swaps at once instead. Frame time reaches physics through an accumulator that
 * RunPhysics spends in fixed steps and UnloadScene clears.
 */
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/content/SceneBuilder.h"
#include "engine/content/TiledImporter.h"
#include "engine/core/Check.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Register.h"

namespace engine {
namespace {

// Accepts 1 to 64 letters, digits or underscores, so a scene name cannot carry a dot or a path
// separator. The lambda takes unsigned char because isalnum is undefined for negative values.
bool IsPlainIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  auto resources = std::make_unique<Resources>(options_.assets_dir);
  auto input = std::make_unique<Input>();
  auto physics = std::make_unique<PhysicsWorld>();
  // The raw pointers are taken before the moves below, which leave the unique_ptrs empty.
  resources_ = resources.get();
  input_ = input.get();
  physics_ = physics.get();
  AddSystem(std::move(resources));
  AddSystem(std::move(input));
  AddSystem(std::move(physics));
#ifdef ENGINE_GENERATED_ASSETS
  resources_->AddSearchDir(ENGINE_GENERATED_ASSETS);  // sounds synthesised at build time
#endif
  RegisterEngineComponents(GetRegistry());
  SetMapImporter(ImportTiledMap);
  LoadBuildList();
}

Runtime::~Runtime() {
  // The physics world goes with every object: its bodies are destroyed in time linear in them.
  physics_->PrepareToDrop();
  TearDown();
}

Runtime& Runtime::Current() {
  // The cast checks nothing, so the current world has to be a Runtime.
  return static_cast<Runtime&>(World::Current());
}

bool Runtime::HasCurrent() {
  return World::HasCurrent();
}

void Runtime::LoadBuildList() {
  build_list_.clear();
  auto text = resources_->ReadText("scenes/build.json");
  if (!text) {
    Log::Warning("no scenes/build.json under '" + options_.assets_dir + "': no scene can be loaded by name");
    return;
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check catches.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
    Log::Error("scenes/build.json must be {\"scenes\": [names...]}");
    return;
  }
  for (const auto& s : json["scenes"])
    if (s.is_string() && IsPlainIdentifier(s.get<std::string>()))
      build_list_.push_back(s.get<std::string>());
    else
      Log::Warning("scenes/build.json: skipped scene entry " + s.dump());
  if (auto it = json.find("layers"); it != json.end() && it->is_array()) {
    std::vector<std::string> names;
    // An entry that is not a string becomes an empty name instead of being skipped, so the names
    // after it keep their index.
    for (const auto& l : *it) names.push_back(l.is_string() ? l.get<std::string>() : std::string());
    Layers::SetNames(std::move(names));
  }
}

int Runtime::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i] == name) return static_cast<int>(i);
  return -1;
}

bool Runtime::CanLoadScene(std::string_view name) const {
  return IsPlainIdentifier(name) && BuildIndexOf(name) >= 0;
}

void Runtime::RequestSceneLoad(std::string_view name) {
  if (!IsPlainIdentifier(name)) {
    Log::Error("LoadScene: refused scene name '" + std::string(name) + "' (letters, digits and _ only)");
    return;
  }
  if (BuildIndexOf(name) < 0) {
    Log::Error("LoadScene: scene '" + std::string(name) + "' is not in the build list");
    return;
  }
  // The latest request wins; asking again for the same scene is silent.
  if (!pending_scene_.empty() && pending_scene_ != name)
    Log::Warning("LoadScene: '" + std::string(name) + "' replaces the pending load of '" + pending_scene_ +
                 "'");
  pending_scene_ = std::string(name);
}

bool Runtime::LoadSceneNow(std::string_view name) {
  if (!CanLoadScene(name)) {
    Log::Error("LoadScene: scene '" + std::string(name) +
               "' cannot be loaded (not a plain name in the build list)");
    return false;
  }
  pending_scene_.clear();
  UnloadScene();
  return BuildScene(std::string(name));
}

void Runtime::UnloadScene() {
  // Systems hear of the unload first, while the scene's objects still exist.
  for (auto& s : Systems()) s->SceneUnloading();
  FlushDestroys();
  // Unless persistent objects keep bodies, the world goes with the scene.
  if (!physics_->TracksAnyUnder(PersistentRoots())) physics_->PrepareToDrop();
  DestroySceneRoots();
  Compact();
  if (physics_->BodyCount() == 0)
    physics_->Reset();
  else
    Log::Warning("persistent objects keep physics bodies; the physics world is not renewed");
  // Time left over from the old scene would otherwise count towards the new scene's first physics
  // step.
  physics_accumulator_ = 0;
}

bool Runtime::BuildScene(const std::string& name) {
  const Result<nlohmann::json> json = resources_->SceneFile(name);
  if (!json) {
    Log::Error(json.error());
    return false;
  }
  active_scene_ = {name, BuildIndexOf(name)};
  LoadContext ctx;
  ctx.source = "scene " + name;
  SceneBuilder builder(*this);
  std::vector<SceneObject*> built;
  if (auto it = json->find("objects"); it != json->end() && it->is_array()) {
    for (const auto& entry : *it)
      if (auto object = builder.Build(entry, ctx, "")) {
        built.push_back(object.get());
        AddSceneRoot(std::move(object));
      }
  } else {
    ctx.Warn("objects", "a scene file is {\"objects\": [...]}");
  }
  // The fixups run once every root is built, so they have the complete list whatever the order in
  // the file, and objects start only after that.
  ctx.roots = built;
  ctx.RunFixups();
  StartSceneRoots(built);
  scene_loaded_.Emit(active_scene_);
  return true;
}

std::unique_ptr<SceneObject> Runtime::BuildTemplate(const TemplateRef& ref) {
  SceneBuilder builder(*this);
  return builder.BuildTemplate(ref);
}

void Runtime::RunPhysics() {
  // While paused, the accumulator and alpha keep their values, so the part-step already gathered
  // is not lost.
  if (Time::Scale() <= 0) return;
  TimeState& time = Clock();
  physics_accumulator_ += time.delta;
  int steps = 0;
  // If a step were 0.02 s, 0.05 s gathered would run two steps, leave 0.01 s and give an alpha of
  // 0.5. The step cap bounds the work of one frame; after a stall at most one step is carried
  // over, so alpha does not pass 1.
  while (physics_accumulator_ >= Time::kFixedStep && steps < Time::kMaxStepsPerFrame) {
    time.in_physics = true;
    ForEachTicking(kTickPhysics, [](Component& c) { c.OnPhysicsTick(); });
    physics_->Step(Time::kFixedStep);
    physics_->DeliverContacts();
    time.in_physics = false;
    physics_accumulator_ -= Time::kFixedStep;
    ++steps;
  }
  if (steps == Time::kMaxStepsPerFrame && physics_accumulator_ > Time::kFixedStep)
    physics_accumulator_ = Time::kFixedStep;  // drop the backlog of a long stall
  time.alpha = static_cast<float>(physics_accumulator_ / Time::kFixedStep);
}

void Runtime::Frame(float unscaled_dt) {
  TimeState& time = Clock();
  time.unscaled_delta = unscaled_dt;
  // Scale slows only delta and elapsed: 0.016 s at scale 0.5 gives a delta of 0.008 s, while the
  // unscaled clock and input still advance by 0.016 s.
  time.delta = unscaled_dt * time.scale;
  time.unscaled_elapsed += unscaled_dt;
  time.elapsed += time.delta;
  ++time.frame_count;
  input_->Update(unscaled_dt);

  // The order matters: physics has moved objects before OnFrame runs, and OnLateFrame sees the
  // results of both OnFrame and the sequences before anything is rendered.
  RunFirstFrames();
  RunPhysics();
  for (auto& s : Systems()) s->DispatchUi();
  ForEachTicking(kTickFrame, [](Component& c) { c.OnFrame(); });
  TickSequences(time.delta);
  ForEachTicking(kTickLateFrame, [](Component& c) { c.OnLateFrame(); });
  for (auto& s : Systems()) s->Render();

  FlushDestroys();
  if (!pending_scene_.empty()) {
    // The name is moved to a local and the request cleared before building, so a load requested
    // while the new scene starts survives until the next frame and cannot change the name being
    // built.
    std::string name = std::move(pending_scene_);
    pending_scene_.clear();
    UnloadScene();
    BuildScene(name);
  }
  Compact();
}

void Runtime::SetFocus(bool focused) {
  // Input is released before the systems and components are told, so their handlers run after the
  // release.
  if (!focused) input_->ReleaseAll();
  for (auto& s : Systems()) s->FocusChanged(focused);
  ForEachTicking([focused](Component& c) { c.OnFocusChange(focused); });
}

void Runtime::RequestQuit() {
  if (quit_requested_) return;
  // Set before the callbacks, so a component that asks to quit again from OnQuit returns at the
  // check above instead of recursing.
  quit_requested_ = true;
  ForEachTicking([](Component& c) { c.OnQuit(); });
}

}  // namespace engine
