// Builds scene objects from scene and template JSON (design §5), detached from the world and
// without running hooks: the caller attaches the result and runs the creation hooks.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/LoadContext.h"
#include "engine/core/TemplateRef.h"

namespace engine {

class World;
class SceneObject;
class Component;

class SceneBuilder {
 public:
  explicit SceneBuilder(World& runtime) : runtime_(runtime) {}

  /// One object entry with its children; templates are expanded and their own references resolved.
  /// `parent_path` is for messages only. Returns nullptr for an entry that is not an object.
  std::unique_ptr<SceneObject> Build(const nlohmann::json& entry, LoadContext& ctx,
                                     std::string_view parent_path);
  /// The tree of a template, its references resolved; nullptr with a log line when it is missing.
  std::unique_ptr<SceneObject> BuildTemplate(const TemplateRef& ref);
  /// Appends a detached tree under `parent` without running hooks (importers building a scene).
  static void Adopt(SceneObject& parent, std::unique_ptr<SceneObject> child);

 private:
  std::unique_ptr<SceneObject> BuildTemplateAt(std::string_view path, int depth);
  std::unique_ptr<SceneObject> BuildEntry(const nlohmann::json& entry, LoadContext& ctx,
                                          std::string_view parent_path, int depth);
  void ApplyTransform(SceneObject& o, const nlohmann::json& entry, LoadContext& ctx);
  void AddComponents(SceneObject& o, const nlohmann::json& list, LoadContext& ctx);
  void ApplyFields(Component& c, const nlohmann::json& fields, LoadContext& ctx);
  void ApplyOverrides(SceneObject& o, const nlohmann::json& overrides, LoadContext& ctx);

  World& runtime_;
};

}  // namespace engine
