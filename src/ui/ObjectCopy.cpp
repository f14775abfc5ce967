/*
 * Copies an object tree by way of JSON: EntryOf writes the live tree as a scene-file entry, and
 * CopyObject has SceneBuilder build it, resolves its references, hangs it under the parent and
 * only then activates it.
 */
#include "src/ui/ObjectCopy.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/SceneBuilder.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"

namespace sparkroll {
namespace {

// Recurses through the children, using local transforms and each object's own active flag, so the
// entry does not depend on where the source hangs. Dead components and children awaiting
// destruction are left out.
nlohmann::json EntryOf(const engine::SceneObject& object) {
  const engine::Vec3 p = object.LocalPosition();
  const engine::Vec3 s = object.LocalScale();
  nlohmann::json entry{{"name", object.Name()},       {"active", object.ActiveSelf()},
                       {"tag", object.Tag()},         {"layer", object.Layer()},
                       {"position", {p.x, p.y, p.z}}, {"rotation", object.LocalRotation()},
                       {"scale", {s.x, s.y, s.z}}};
  nlohmann::json components = nlohmann::json::array();
  for (const auto& component : object.Components()) {
    if (!component->IsAlive()) continue;
    nlohmann::json fields{{"type", component->Type().name}, {"enabled", component->IsEnabled()}};
    for (const engine::FieldInfo& field : component->Type().fields)
      fields[field.name] = field.write(*component);
    components.push_back(std::move(fields));
  }
  entry["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : object.Children())
    if (!child->IsPendingDestroy()) children.push_back(EntryOf(*child));
  entry["children"] = std::move(children);
  return entry;
}

}  // namespace

engine::SceneObject* CopyObject(const engine::SceneObject& source, engine::SceneObject& parent) {
  engine::Runtime& runtime = engine::Runtime::Current();
  nlohmann::json entry = EntryOf(source);
  // Built inactive, so that activating it once it hangs under `parent` runs the creation hooks with
  // every field and reference in place.
  entry["active"] = false;
  engine::LoadContext ctx;
  ctx.source = "copy of " + source.Path();
  // Scene roots and persistent roots both go in, so that references into either set can be
  // resolved by the fixups.
  for (const auto* roots : {&runtime.SceneRoots(), &runtime.PersistentRoots()})
    for (const auto& root : *roots) ctx.roots.push_back(root.get());
  std::unique_ptr<engine::SceneObject> built = engine::SceneBuilder(runtime).Build(entry, ctx, parent.Path());
  if (!built) return nullptr;
  ctx.RunFixups();
  // The reference is taken before std::move empties `built`; the object itself stays where it is,
  // so the reference remains good.
  engine::SceneObject& copy = *built;
  engine::SceneBuilder::Adopt(parent, std::move(built));
  // Only the top object was forced inactive, its children kept their own flags; this gives the top
  // one the source's flag back.
  copy.SetActive(source.ActiveSelf());
  return &copy;
}

}  // namespace sparkroll
