/*
 * Turns JSON entries into trees of SceneObjects. Build and BuildTemplate both end in BuildEntry,
 * which calls itself for children and goes through BuildTemplateAt for an entry that names a
 * template. The template's tree is built first and the entry's own keys are then laid over it. Bad
 * values are reported and passed over, so the rest of the entry still loads. A template has its
 * own LoadContext and runs its fix-ups before it is returned, while those of an entry given to
 * Build stay in the caller's context.
 */
#include "engine/content/SceneBuilder.h"

#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Counts templates inside templates, not children inside children. Depths 0 to 16 are built; a
// template that includes itself is stopped at 17.
constexpr int kMaxTemplateDepth = 16;

// The pointer leads into `entry` and lives as long as it does. A value of another kind counts as
// missing, without a warning.
const std::string* StringAt(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// "" and "Menu" give "Menu"; "Menu" and "Title" give "Menu/Title".
std::string JoinPath(std::string_view parent, std::string_view name) {
  return parent.empty() ? std::string(name) : std::string(parent) + "/" + std::string(name);
}

}  // namespace

std::unique_ptr<SceneObject> SceneBuilder::Build(const nlohmann::json& entry, LoadContext& ctx,
                                                 std::string_view parent_path) {
  return BuildEntry(entry, ctx, parent_path, 0);
}

std::unique_ptr<SceneObject> SceneBuilder::BuildTemplate(const TemplateRef& ref) {
  if (!ref) {
    Log::Error("instantiate: the template reference is not set");
    return nullptr;
  }
  return BuildTemplateAt(ref.path, 0);
}

void SceneBuilder::Adopt(SceneObject& parent, std::unique_ptr<SceneObject> child) {
  // The child count as the index puts the new child last.
  parent.AttachChild(std::move(child), parent.ChildCount());
}

std::unique_ptr<SceneObject> SceneBuilder::BuildTemplateAt(std::string_view path, int depth) {
  if (depth > kMaxTemplateDepth) {
    Log::Error("template '" + std::string(path) +
               "': templates nest too deeply (a template includes itself?)");
    return nullptr;
  }
  // Points into the template cache. Nested templates may add entries to it during the build, but
  // that does not move this one.
  const Result<const nlohmann::json*> json = runtime_.Require<Resources>().Template(path);
  if (!json) {
    Log::Error(json.error());
    return nullptr;
  }
  // A context of its own keeps the template's references apart from those of the scene or template
  // that uses it.
  LoadContext ctx;
  ctx.source = "template " + std::string(path);
  ctx.relative_to_single_root = true;
  auto root = BuildEntry(**json, ctx, "", depth);
  if (!root) return nullptr;
  // The fix-ups need the finished tree and its root, so both are in place before they run.
  ctx.roots = {root.get()};
  ctx.RunFixups();
  return root;
}

std::unique_ptr<SceneObject> SceneBuilder::BuildEntry(const nlohmann::json& entry, LoadContext& ctx,
                                                      std::string_view parent_path, int depth) {
  if (!entry.is_object()) {
    ctx.Warn("objects", "an object entry must be a JSON object");
    return nullptr;
  }
  std::unique_ptr<SceneObject> object;
  if (const std::string* tpl = StringAt(entry, "template")) {
    // The one place where the depth grows. A failed template drops this entry with its children,
    // and the reason is already logged.
    object = BuildTemplateAt(*tpl, depth + 1);
    if (!object) return nullptr;
  } else {
    object = std::make_unique<SceneObject>("Object");
  }
  if (const std::string* name = StringAt(entry, "name")) object->SetName(*name);
  // Taken after the name is settled, so messages show the entry's name when it has one and
  // otherwise the template's.
  const std::string path = JoinPath(parent_path, object->Name());
  // Restored at the end. The early returns lie above this line, so none of them leaves a changed
  // path behind.
  const std::string saved_path = ctx.object_path;
  ctx.object_path = path;

  // A key that BuildEntry learns to read must be added here too, or it is reported as unknown
  // although it works.
  static const char* const kKnownKeys[] = {"name",       "template", "active",   "tag",
                                           "layer",      "position", "rotation", "scale",
                                           "components", "children", "fields",   "map"};
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    bool known = false;
    for (const char* k : kKnownKeys) known = known || it.key() == k;
    if (!known) ctx.Warn(it.key(), "unknown key");
  }

  if (auto it = entry.find("active"); it != entry.end()) {
    if (it->is_boolean())
      object->active_self_ = it->get<bool>();
    else
      ctx.Warn("active", "expected true or false");
  }
  if (const std::string* tag = StringAt(entry, "tag")) object->SetTag(*tag);
  if (auto it = entry.find("layer"); it != entry.end()) {
    // Takes a name or a whole number. Other kinds become -1 and so end in the same warning as a
    // number outside 0..31.
    int layer = it->is_string() ? Layers::FromName(it->get<std::string>())
                                : (it->is_number_integer() ? it->get<int>() : -1);
    if (layer < 0 || layer >= 32)
      ctx.Warn("layer", "unknown layer " + it->dump());
    else
      object->SetLayer(layer);
  }
  ApplyTransform(*object, entry, ctx);
  if (auto it = entry.find("components"); it != entry.end()) AddComponents(*object, *it, ctx);
  // Comes after the components, so overrides can reach those just added. The entry's own children
  // are not attached yet, so a path here finds children that came with the template.
  if (auto it = entry.find("fields"); it != entry.end()) ApplyOverrides(*object, *it, ctx);
  if (auto it = entry.find("children"); it != entry.end()) {
    if (!it->is_array()) {
      ctx.Warn("children", "expected a list");
    } else {
      // Children get the same depth, so long chains of plain objects do not use up the template
      // limit. One that cannot be built is left out and its siblings go on.
      for (const auto& child : *it)
        if (auto built = BuildEntry(child, ctx, path, depth))
          object->AttachChild(std::move(built), object->ChildCount());
    }
  }
  // Runs while ctx.object_path still names this object, which the importer needs to build paths to
  // what it adds.
  if (const std::string* map = StringAt(entry, "map")) {
    if (auto importer = runtime_.GetMapImporter())
      importer(*object, *map, ctx);
    else
      ctx.Warn("map", "no map importer is installed");
  }
  ctx.object_path = saved_path;
  return object;
}

void SceneBuilder::ApplyTransform(SceneObject& o, const nlohmann::json& entry, LoadContext& ctx) {
  if (auto it = entry.find("position"); it != entry.end()) {
    // Read into a copy, so a value that cannot be read leaves the object where it was.
    Vec3 p = o.LocalPosition();
    if (FieldCodec<Vec3>::Read(p, *it, ctx))
      o.SetLocalPosition(p);
    else
      ctx.Warn("position", "expected [x, y] or [x, y, z]");
  }
  if (auto it = entry.find("rotation"); it != entry.end()) {
    // The finite check also refuses a number too large for a float.
    if (it->is_number() && std::isfinite(it->get<float>()))
      o.SetLocalRotation(it->get<float>());
    else
      ctx.Warn("rotation", "expected degrees");
  }
  if (auto it = entry.find("scale"); it != entry.end()) {
    Vec3 s = o.LocalScale();
    // One number scales the three axes alike: 2 gives (2, 2, 2).
    if (it->is_number() && std::isfinite(it->get<float>())) {
      const float f = it->get<float>();
      o.SetLocalScale({f, f, f});
    } else if (FieldCodec<Vec3>::Read(s, *it, ctx)) {
      // Two numbers mean a flat scale: [2, 3] gives (2, 3, 1), even where the template had another
      // z.
      if (it->size() == 2) s.z = 1;
      o.SetLocalScale(s);
    } else {
      ctx.Warn("scale", "expected a number, [x, y] or [x, y, z]");
    }
  }
}

// Adds to the components the object already has; those brought by a template are changed through
// "fields" instead.
void SceneBuilder::AddComponents(SceneObject& o, const nlohmann::json& list, LoadContext& ctx) {
  if (!list.is_array()) {
    ctx.Warn("components", "expected a list");
    return;
  }
  for (const auto& entry : list) {
    const std::string* type_name = entry.is_object() ? StringAt(entry, "type") : nullptr;
    if (!type_name) {
      ctx.Warn("components", "a component entry needs a \"type\"");
      continue;
    }
    const TypeInfo* type = runtime_.GetRegistry().Find(*type_name);
    // A type registered without a make function cannot be created from JSON and is reported like
    // an unknown one.
    if (!type || !type->make) {
      ctx.Warn("type", "unknown component type '" + *type_name + "'");
      continue;
    }
    ApplyFields(o.AddComponent(*type), entry, ctx);
  }
}

// Shared by component entries and overrides. ctx.component names the component for messages
// meanwhile and is put back afterwards.
void SceneBuilder::ApplyFields(Component& c, const nlohmann::json& fields, LoadContext& ctx) {
  const std::string saved = ctx.component;
  ctx.component = c.Type().name;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    // The entry's type was used by AddComponents to pick the component and is no field of it.
    if (it.key() == "type") continue;
    if (it.key() == "enabled") {
      if (it->is_boolean())
        c.enabled_ = it->get<bool>();
      else
        ctx.Warn("enabled", "expected true or false");
      continue;
    }
    const FieldInfo* field = c.Type().FindField(it.key());
    if (!field) {
      ctx.Warn(it.key(), "unknown field");
      continue;
    }
    if (!field->read(c, *it, ctx)) ctx.Warn(it.key(), "value of the wrong kind: " + it->dump());
  }
  ctx.component = saved;
}

void SceneBuilder::ApplyOverrides(SceneObject& o, const nlohmann::json& overrides, LoadContext& ctx) {
  // Keys are "Type" for the object itself or "child/path/Type" for a component below it.
  if (!overrides.is_object()) {
    ctx.Warn("fields", "expected an object of \"[path/]Type\": {field: value}");
    return;
  }
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    const std::string& key = it.key();
    // Split at the last slash: "panel/title/Label" looks for type "Label" on the child
    // "panel/title".
    const size_t slash = key.rfind('/');
    SceneObject* target =
        slash == std::string::npos ? &o : o.FindChild(std::string_view(key).substr(0, slash));
    const std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
    if (!target) {
      ctx.Warn(key, "no child at this path");
      continue;
    }
    Component* component = nullptr;
    // The first component of the type is taken; a second one of the same type on that object
    // cannot be reached by this key.
    for (const auto& c : target->Components())
      if (c->Type().name == type) {
        component = c.get();
        break;
      }
    if (!component) {
      ctx.Warn(key, "no component " + type + " there");
      continue;
    }
    if (!it->is_object()) {
      ctx.Warn(key, "expected {field: value}");
      continue;
    }
    ApplyFields(*component, *it, ctx);
  }
}

}  // namespace engine
