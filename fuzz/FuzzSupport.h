// Shared by the scene and map fuzz targets: a runtime over the real assets (whose files an input
// replaces in memory) with the game's components and the UI system, and the checks every run ends
// with. There is no audio system: opening and closing even the dummy audio device costs tens of
// milliseconds of waiting per input, and sounds only play when a component asks.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "src/Register.h"

namespace fuzz_support {

/// A runtime with the game's components over the source assets, on a small screen so that drawing
/// stays cheap. One per input: no state leaks from one input to the next.
inline std::unique_ptr<engine::Runtime> MakeRuntime() {
  static const std::string data_dir = [] {
    auto dir = std::filesystem::temp_directory_path() / ("sparkroll-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
  }();
  engine::Screen::Set(320, 180);
  auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{SPARKROLL_FUZZ_ASSETS, data_dir});
  sparkroll::RegisterGameComponents(*runtime);
  runtime->AddSystem(std::make_unique<engine::UiSystem>(*runtime));
  return runtime;
}

inline bool Finite(engine::Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Aborts (a finding) when an object of the tree, or its body, has a position that is not finite.
inline void CheckPositionsFinite(const engine::SceneObject& object) {
  const engine::Vec3 p = object.Position();
  if (!Finite(p)) {
    std::fprintf(stderr, "object '%s' is at (%g, %g, %g)\n", object.Name().c_str(), p.x, p.y, p.z);
    std::abort();
  }
  if (const auto* body = object.GetComponent<engine::Rigidbody2D>(); body && body->Body()) {
    const engine::Vec2 b = body->Position();
    if (!std::isfinite(b.x) || !std::isfinite(b.y)) {
      std::fprintf(stderr, "the body of '%s' is at (%g, %g)\n", object.Name().c_str(), b.x, b.y);
      std::abort();
    }
  }
  for (const auto& child : object.Children()) CheckPositionsFinite(*child);
}

inline void CheckPositionsFinite(const engine::Runtime& runtime) {
  for (const auto& root : runtime.SceneRoots()) CheckPositionsFinite(*root);
  for (const auto& root : runtime.PersistentRoots()) CheckPositionsFinite(*root);
}

}  // namespace fuzz_support
