/*
 * Translates parsed script lines into calls on the UI, ad and push systems. The functions index
 * the arguments by position and rely on Check in the script parser having fixed their number and
 * order.
 */
#include "engine/harness/ScriptVerbs.h"

#include <charconv>
#include <string>

#include "engine/harness/Script.h"
#include "engine/services/AdService.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/PushService.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallUiScriptVerbs(ScriptRunner& script, World& world) {
  auto where = [](const ScriptLine& l) { return "script line " + std::to_string(l.number); };
  // `where` is a local and is copied into the handler, but the world is held by reference and must
  // outlive the handler's last call.
  script.On("pointer", [&world, where](const ScriptLine& l) {
    int id = 0;
    std::from_chars(l.args[1].data(), l.args[1].data() + l.args[1].size(),
                    id);  // checked when the script was read
    QueueUiPointer(world, l.args[0] == "down" ? PointerPhase::kDown : PointerPhase::kUp, id, l.args[2],
                   where(l));
  });
  script.On("click", [&world, where](const ScriptLine& l) { QueueUiClick(world, l.args[0], where(l)); });
}

void RunAdLine(LocalAdService& ads, const ScriptLine& line) {
  ads.EndShowing(ParseShowResult(line.args.at(1)));
}

void RunPushLine(LocalPushService& push, const ScriptLine& line) {
  // Anything but "token" is treated as a message, which needs three arguments; `at` throws if one
  // is absent.
  if (line.args.at(0) == "token")
    push.InjectToken(line.args.at(1));
  else
    push.InjectMessage(line.args.at(1), line.args.at(2));
}

}  // namespace engine
