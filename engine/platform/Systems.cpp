#include "engine/platform/Systems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerMusic.h"
#include "engine/audio/MusicSystem.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrontEnd.h"
#include "engine/services/LocalServices.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallSystems(Application& app) {
  InstallRenderSystems(app);
  app.GetRuntime().AddSystem(std::make_unique<UiSystem>(app.GetRuntime()));
  InstallUiScriptVerbs(app.Script(), app.GetRuntime());
  // Before the audio system, so that the music is released before the mixer closes.
  app.GetRuntime().AddSystem(std::make_unique<MusicSystem>(
      app.Options().headless ? nullptr : std::make_unique<MixerMusic>()));
  app.GetRuntime().AddSystem(std::make_unique<AudioSystem>(app.Options().headless, !app.Options().headless));
  InstallLocalServices(app);
}

}  // namespace engine
