// Finding active objects by name, path or tag, without allocating.
#include "engine/core/World.h"

namespace engine {
namespace {

/// Whether `o` is the last object of `path` ("a/b/c": c, whose parent is b, whose parent is a), read
/// from its end, so that a lookup allocates nothing.
bool MatchesPath(const SceneObject& o, std::string_view path, bool rooted) {
  // For the path "a/b" the first pass compares the name of `o` with "b" and the second compares
  // its parent's name with "a"; with no slash left, the loop ends.
  const SceneObject* at = &o;
  for (;;) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // `at` is null once the walk has gone above a root, so a path longer than the object's chain
    // of parents fails here.
    if (!at || at->Name() != name) return false;
    if (slash == std::string_view::npos) break;
    path = path.substr(0, slash);
    at = at->Parent();
  }
  return !rooted || at->Parent() == nullptr;
}

// Visits depth first, a parent before its children, and stops as soon as `visit` returns true,
// which is also the result.
template <class Visit>
bool WalkActive(const std::vector<std::unique_ptr<SceneObject>>& roots, Visit&& visit) {
  struct Rec {
    static bool Run(const SceneObject& o, Visit& v) {
      // Returning here skips the children too, so nothing under an inactive or dying object is
      // found.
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

SceneObject* World::Find(std::string_view name_or_path) const {
  const bool rooted = !name_or_path.empty() && name_or_path.front() == '/';
  if (rooted) name_or_path.remove_prefix(1);
  const SceneObject* found = nullptr;
  auto visit = [&](const SceneObject& o) {
    if (MatchesPath(o, name_or_path, rooted)) found = &o;
    return found != nullptr;
  };
  // The persistent set is searched only when the scene has no match, so a scene object wins over a
  // persistent one of the same name.
  if (!WalkActive(scene_roots_, visit)) WalkActive(persistent_roots_, visit);
  return const_cast<SceneObject*>(found);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  const SceneObject* found = nullptr;
  auto visit = [&](const SceneObject& o) {
    if (o.Tag() == tag) found = &o;
    return found != nullptr;
  };
  if (!WalkActive(scene_roots_, visit)) WalkActive(persistent_roots_, visit);
  return const_cast<SceneObject*>(found);
}

// Adds to `out` without clearing it.
void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  auto visit = [&](const SceneObject& o) {
    if (o.Tag() == tag) out.push_back(const_cast<SceneObject*>(&o));
    // False keeps the walk going, so that later matches are collected too.
    return false;
  };
  WalkActive(scene_roots_, visit);
  WalkActive(persistent_roots_, visit);
}

}  // namespace engine
