// Sparkroll: the command line, then the engine's application with the game's components and the
// player's settings (read before the window opens, so it opens full screen when asked to).
#include <cstdlib>  // defines __GLIBC__ where it applies
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "DeploymentSettings.h"
#include "engine/harness/Application.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/platform/sdl/SdlFrontEnd.h"
#include "src/Register.h"
#include "src/settings/SettingsStore.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Pictures (a background is 3.7 MB at 1280×720) get their own mappings, given back when freed.
  // glibc would otherwise raise this threshold after the first such free and keep later ones in
  // the heap, where a tour of the worlds left 10 MB resident that nothing used.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  auto command_line = engine::Application::ParseCommandLine(argc, argv, deployment::kVersion);
  if (!command_line.options) return command_line.exit_code;
  engine::Application app(*command_line.options, {engine::OpenWindowFrontEnd, engine::CreateSurfaceBackend});
  sparkroll::RegisterGameComponents(app.GetRuntime());
  sparkroll::SettingsStore::Start(app.Options().data_dir);
  return app.Run();
}
