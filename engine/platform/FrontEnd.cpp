#include "engine/platform/FrontEnd.h"

#include "engine/runtime/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

void InstallRenderSystems(Application& app) {
  app.Script().On("screenshot",
                  [&app](const ScriptLine& line) { TakeScreenshot(app.GetRuntime(), line.args[0]); });
}

bool TakeScreenshot(Runtime& runtime, const std::string& path) {
  auto* renderer = runtime.GetSystem<Renderer>();
  if (!renderer) {
    auto made = std::make_unique<Renderer>(runtime, CreateSurfaceBackend(), false);
    // The raw pointer is taken first because AddSystem receives ownership through the move.
    renderer = made.get();
    runtime.AddSystem(std::move(made));
  }
  return renderer->Screenshot(path);
}

}  // namespace engine
