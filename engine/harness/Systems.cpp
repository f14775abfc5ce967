#include "engine/harness/Systems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerMusic.h"
#include "engine/audio/MusicSystem.h"
#include "engine/harness/Application.h"
#include "engine/harness/FrontEnd.h"
#include "engine/harness/LocalServices.h"
#include "engine/harness/ScriptVerbs.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallSystems(Application& app) {
  InstallRenderSystems(app);
  app.GetRuntime().AddSystem(std::make_unique<UiSystem>(app.GetRuntime()));
  InstallUiScriptVerbs(app.Script(), app.GetRuntime());
  app.GetRuntime().AddSystem(std::make_unique<AudioSystem>(app.Options().headless, !app.Options().headless));
  // After the audio system: systems go in reverse order, so the music is released before the mixer closes.
  app.GetRuntime().AddSystem(
      std::make_unique<MusicSystem>(app.Options().headless ? nullptr : std::make_unique<MixerMusic>()));
  InstallLocalServices(app);
}

}  // namespace engine
