#include "engine/platform/Systems.h"

#include "engine/platform/Application.h"

namespace engine {

void InstallSystems(Application& app) { (void)app; }

}  // namespace engine
