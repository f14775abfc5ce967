// The desktop and headless builds' outside services, and the script verbs that drive them.
#pragma once

namespace engine {

class Application;

/// Adds the local ad, analytics, notification and push services to the application's runtime and handles the
/// script lines "ad result ..." and "push token|message ...". Once, while the application is built.
void InstallLocalServices(Application& app);

}  // namespace engine
