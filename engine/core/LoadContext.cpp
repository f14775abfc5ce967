/*
 * Words the warnings for content being read and turns object paths from a file into objects. The
 * roots must be filled in before the queued lookups run, because those lookups may search them.
 */
#include "engine/core/LoadContext.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void LoadContext::Warn(std::string_view key, std::string_view problem) const {
  std::string line = source;
  if (!object_path.empty()) line += ", object '" + object_path + "'";
  if (!component.empty()) line += ", component " + component;
  line += ", key '" + std::string(key) + "': " + std::string(problem);
  Log::Warning(line);
}

// "a/b/c" looks for a root named "a" and asks it for "b/c". Roots may share a name, so a failed
// child lookup goes on to the next match.
SceneObject* LoadContext::Resolve(std::string_view path) const {
  if (relative_to_single_root) {
    if (roots.empty()) return nullptr;
    if (path.empty() || path == ".") return roots.front();
    return roots.front()->FindChild(path);
  }
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (SceneObject* root : roots) {
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void LoadContext::RunFixups() {
  // A fixup may not add fixups, but guard against it by index.
  for (size_t i = 0; i < fixups.size(); ++i) fixups[i]();
  fixups.clear();
}

}  // namespace engine
