/*
 * Runs the game binary once through the shell in its own temporary directory, then fills a
 * LevelRun from what that process leaves there. The log and exit status come first, then the win,
 * stars and sparks from the save, then the win time and secret from the analytics lines. A file
 * that is absent or unreadable leaves the matching defaults in place, so callers must check the
 * fields.
 */
#include "scenarios/LevelRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "src/data/SaveCodec.h"
#include "support/EngineFixture.h"

namespace testing_support {

LevelRun PlayLevelWithAutopilot(const std::string& level, double seconds, bool die_once) {
  TempDir dir;
  const std::string data = dir.Str() + "/files";
  dir.Write("script.txt", die_once ? "0 send autopilot DieOnceAfterCheckpoint\n" : "");
  // --verbose: the analytics lines, which the checks read, are details the console shows only then.
  const std::string cmd = std::string(SPARKROLL_BIN) + " --headless --autopilot --verbose --assets " +
                          SPARKROLL_ASSETS_DIR + " --scene " + level + " --frames " +
                          std::to_string(static_cast<long>(seconds * 60)) + " --data-dir " + data +
                          " --script " + dir.Str() + "/script.txt > " + dir.Str() + "/log.txt 2>&1";
  LevelRun run;
  const int raw = std::system(cmd.c_str());
  // A process ended by a signal has no exit code, so it reports -1 and fails a check for 0.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream log(dir.Str() + "/log.txt");
  run.log.assign(std::istreambuf_iterator<char>(log), {});

  std::ifstream save(data + "data.vqx", std::ios::binary);  // the save lies beside the data directory
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(save)), {});
  if (auto record = sparkroll::DecodeSaveDocument(bytes, "level run")) {
    run.sparks = record->sparks;
    if (record->levelsFinished)
      for (const auto& [code, stars] : *record->levelsFinished)
        if (code == level) run.won = true, run.stars = stars;
  }
  std::ifstream events(data + "/analytics.jsonl");
  for (std::string line; std::getline(events, line);) {
    auto e = nlohmann::json::parse(line, nullptr, false);
    // Once won_at is set, later events are skipped, so a secret found in the next level cannot
    // count for this one. Unparsable lines come back as non-objects and are passed over too.
    if (!e.is_object() || run.won_at >= 0) continue;
    if (e.value("event", "") == "secret_found") run.secret_found = true;
    if (e.value("event", "") != "level_complete") continue;
    double elapsed = -1;
    bool this_level = false;
    for (const auto& p : e["parameters"]) {
      if (p.value("name", "") == "time_elapsed") elapsed = p["value"].get<double>();
      if (p.value("name", "") == "level_name") this_level = p["value"] == level;
    }
    if (this_level) run.won_at = elapsed;
  }
  return run;
}

}  // namespace testing_support
