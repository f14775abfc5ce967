/*
 * Creates the local ad, push, notification and analytics services and hands them to the
 * application's runtime as systems. Script lines named "ad" and "push" are routed to the first two
 * through plain pointers that own nothing.
 */
#include "engine/services/LocalServices.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/files/FileDocument.h"
#include "engine/platform/Application.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/PushService.h"

namespace engine {

void InstallLocalServices(Application& app) {
  Runtime& runtime = app.GetRuntime();
  auto ads = std::make_unique<LocalAdService>();
  auto push = std::make_unique<LocalPushService>();
  // The runtime owns the services and is destroyed before the script runner.
  app.Script().On("ad", [ads = ads.get()](const ScriptLine& line) { ads->HandleScriptLine(line); });
  app.Script().On("push", [push = push.get()](const ScriptLine& line) { push->HandleScriptLine(line); });
  // Ownership moves only after the handlers above took their pointers; a moved-from unique_ptr
  // would have given them null.
  runtime.AddSystem(std::move(ads));
  runtime.AddSystem(std::move(push));
  runtime.AddSystem(std::make_unique<LocalNotificationService>(
      std::make_unique<FileDocument>(app.Options().data_dir, LocalNotificationService::kFileName)));
  runtime.AddSystem(std::make_unique<LocalAnalytics>());
}

}  // namespace engine
