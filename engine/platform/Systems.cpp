#include "engine/platform/Systems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Application.h"

namespace engine {

void InstallSystems(Application& app) {
  app.GetRuntime().AddSystem(std::make_unique<AudioSystem>(app.Options().headless));
}

}  // namespace engine
