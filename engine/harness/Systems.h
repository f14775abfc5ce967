// Installs the front-end systems (rendering, UI, audio) into a new application's runtime.
#pragma once

namespace engine {
class Application;
/// Called once by the Application constructor, after the runtime exists.
void InstallSystems(Application& app);
}  // namespace engine
