#include "engine/platform/Systems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrontEnd.h"
#include "engine/services/LocalServices.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallSystems(Application& app) {
  InstallRenderSystems(app);
  app.GetRuntime().AddSystem(std::make_unique<UiSystem>(app.GetRuntime()));
  InstallUiScriptVerbs(app.Script(), app.GetRuntime());
  app.GetRuntime().AddSystem(std::make_unique<AudioSystem>(app.Options().headless, !app.Options().headless));
  InstallLocalServices(app);
}

}  // namespace engine
