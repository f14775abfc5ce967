#include "engine/platform/Systems.h"

#include "engine/platform/Application.h"
#include "engine/platform/FrontEnd.h"

namespace engine {

void InstallSystems(Application& app) { InstallRenderSystems(app); }

}  // namespace engine
