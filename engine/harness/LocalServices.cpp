/*
 * Creates the local ad, push, notification and analytics services, ties the first two to their
 * script verbs, and hands all four to the runtime.
 */
#include "engine/harness/LocalServices.h"

#include <memory>
#include <string>

#include "engine/files/FileDocument.h"
#include "engine/harness/Application.h"
#include "engine/harness/ScriptVerbs.h"
#include "engine/runtime/Runtime.h"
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
  app.Script().On("ad", [ads = ads.get()](const ScriptLine& line) { RunAdLine(*ads, line); });
  app.Script().On("push", [push = push.get()](const ScriptLine& line) { RunPushLine(*push, line); });
  // The handlers above took plain pointers first because this move leaves `ads` empty. The object
  // itself stays at the same address, so the pointers hold for as long as the runtime keeps it.
  runtime.AddSystem(std::move(ads));
  runtime.AddSystem(std::move(push));
  runtime.AddSystem(std::make_unique<LocalNotificationService>(
      std::make_unique<FileDocument>(app.Options().data_dir, LocalNotificationService::kFileName)));
  const std::string& data_dir = app.Options().data_dir;
  // With an empty data directory the analytics get a null document instead of a file.
  runtime.AddSystem(std::make_unique<LocalAnalytics>(
      data_dir.empty() ? nullptr : std::make_unique<FileDocument>(data_dir, LocalAnalytics::kFileName)));
}

}  // namespace engine
