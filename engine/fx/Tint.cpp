#include "engine/fx/Tint.h"

#include <utility>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

std::vector<std::pair<std::string, TintAccess>>& Table() {
  static std::vector<std::pair<std::string, TintAccess>> table;
  return table;
}

}  // namespace

void RegisterTint(const std::string& type_name, TintAccess access) {
  for (auto& [name, entry] : Table())
    if (name == type_name) {
      entry = access;
      return;
    }
  Table().emplace_back(type_name, access);
}

Component* FindTinted(const SceneObject& object, TintAccess& access, bool with_text) {
  for (const auto& c : object.Components()) {
    if (!c->IsAlive()) continue;
    for (const auto& [name, entry] : Table())
      if (name == c->Type().name && (!with_text || entry.text)) {
        access = entry;
        return c.get();
      }
  }
  return nullptr;
}

}  // namespace engine
