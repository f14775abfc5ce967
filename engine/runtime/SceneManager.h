// Scene management as game code sees it.
#pragma once

#include <string_view>

#include "engine/runtime/Runtime.h"

namespace engine::SceneManager {

/// Loads the scene at the end of the frame.
inline void LoadScene(std::string_view name) {
  Runtime::Current().RequestSceneLoad(name);
}
inline const std::string& ActiveSceneName() {
  return Runtime::Current().ActiveScene().name;
}
inline int ActiveSceneBuildIndex() {
  return Runtime::Current().ActiveScene().build_index;
}
/// In the build list, so that LoadScene would load it.
inline bool CanLoad(std::string_view name) {
  return Runtime::Current().CanLoadScene(name);
}
inline Signal<const SceneInfo&>& SceneLoaded() {
  return Runtime::Current().SceneLoaded();
}

}  // namespace engine::SceneManager
