// What a scene or template file is being read into: where warnings point to, how object paths
// inside the file resolve, and the references to resolve once the whole tree exists.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

struct LoadContext {
  std::string source;       // "scene Menu", "template ui/finish_menu"
  std::string object_path;  // the object being read, for messages
  std::string component;    // the component being read, for messages
  /// Paths in the file start at these roots: a scene's first segment names a root; a template's
  /// paths are relative to its single root ("" is the root itself).
  std::vector<SceneObject*> roots;
  bool relative_to_single_root = false;
  std::vector<std::function<void()>> fixups;

  /// One warning line naming the file, the object path, the component and the key.
  void Warn(std::string_view key, std::string_view problem) const;
  SceneObject* Resolve(std::string_view path) const;
  void RunFixups();
};

}  // namespace engine
