// The script verbs that drive the UI and the local services from above: each parses its line and calls
// the system's own control entry point, so that no system knows the script format.
#pragma once

namespace engine {

class World;
class ScriptRunner;
class LocalAdService;
class LocalPushService;
struct ScriptLine;

/// Registers `pointer down|up ID PATH` and `click PATH` with the application's script runner.
void InstallUiScriptVerbs(ScriptRunner& script, World& world);
/// "ad result finished|skipped|failed|OTHER": ends the ad on screen with that result.
void RunAdLine(LocalAdService& ads, const ScriptLine& line);
/// "push token TOKEN" or "push message SENDER ID".
void RunPushLine(LocalPushService& push, const ScriptLine& line);

}  // namespace engine
