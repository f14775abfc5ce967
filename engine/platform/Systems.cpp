#include "engine/platform/Systems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrontEnd.h"

namespace engine {

void InstallSystems(Application& app) {
  InstallRenderSystems(app);
  app.GetRuntime().AddSystem(std::make_unique<AudioSystem>(app.Options().headless));
}

}  // namespace engine
