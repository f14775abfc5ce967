// The calls game code makes on the current runtime: lookups, creation, destruction, persistence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// Active objects only (persistent ones included): a name, or a path "a/b/c" ("/a/b" ties a to a root).
inline SceneObject* Find(std::string_view name_or_path) { return Runtime::Current().Find(name_or_path); }
inline SceneObject* FindWithTag(std::string_view tag) { return Runtime::Current().FindWithTag(tag); }
inline std::vector<SceneObject*> FindAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  Runtime::Current().FindAllWithTag(tag, out);
  return out;
}

/// Instantiates at `position` with `rotation` degrees under `parent` (nullptr: a root of the scene).
inline SceneObject* Instantiate(const TemplateRef& t, Vec3 position, float rotation = 0, SceneObject* parent = nullptr) {
  return Runtime::Current().Instantiate(t, &position, &rotation, parent);
}
/// Instantiates with the template's own position and rotation.
inline SceneObject* Instantiate(const TemplateRef& t, SceneObject* parent = nullptr) {
  return Runtime::Current().Instantiate(t, nullptr, nullptr, parent);
}
inline SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) {
  return Runtime::Current().CreateObject(std::move(name), parent);
}
/// Takes effect at the end of the frame; references test false from then on.
inline void Destroy(SceneObject* object) {
  if (object) Runtime::Current().Destroy(*object);
}
inline void Destroy(Component* component) {
  if (component) Runtime::Current().Destroy(*component);
}
inline void MakePersistent(SceneObject& object) { Runtime::Current().MakePersistent(object); }

/// The first active component of type T anywhere, or nullptr.
template <class T>
T* FindComponent() {
  auto& rt = Runtime::Current();
  for (const auto* roots : {&rt.SceneRoots(), &rt.PersistentRoots()})
    for (const auto& root : *roots)
      if (auto* t = root->template GetComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace engine
