/*
 * Finds, through the type table, how to reach the colour or text of an object's component, and
 * enters such access by type name.
 */
#include "engine/fx/Tint.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void RegisterTint(Registry& registry, const std::string& type_name, TintAccess access) {
  if (!registry.SetTint(type_name, access))
    Log::Warning("RegisterTint: no component type '" + type_name + "' is registered");
}

Component* FindTinted(const SceneObject& object, TintAccess& access, bool with_text) {
  for (const auto& c : object.Components()) {
    if (!c->IsAlive()) continue;
    const TintAccess& entry = c->Type().tint;
    if (entry.color && (!with_text || entry.text)) {
      // Written only on a match; otherwise the caller's `access` keeps its old value.
      access = entry;
      return c.get();
    }
  }
  return nullptr;
}

}  // namespace engine
