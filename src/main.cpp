// Sparkroll: the command line, then the engine's application with the game's components and the
// player's settings (read before the window opens, so it opens full screen when asked to).
#include "DeploymentSettings.h"
#include "engine/platform/Application.h"
#include "src/Register.h"
#include "src/settings/SettingsStore.h"

int main(int argc, char** argv) {
  auto command_line = engine::Application::ParseCommandLine(argc, argv, deployment::kVersion);
  if (!command_line.options) return command_line.exit_code;
  engine::Application app(*command_line.options);
  sparkroll::RegisterGameComponents(app.GetRuntime());
  sparkroll::SettingsStore::Start(app);
  return app.Run();
}
