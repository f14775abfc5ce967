/*
 * Adds the `screenshot` script line, which hands its file argument to TakeScreenshot.
 */
#include "engine/harness/FrontEnd.h"

#include "engine/harness/Application.h"

namespace engine {

void InstallRenderSystems(Application& app) {
  app.Script().On("screenshot", [&app](const ScriptLine& line) { app.TakeScreenshot(line.args[0]); });
}

}  // namespace engine
