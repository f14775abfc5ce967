// levelcheck: plays every level of the catalog (or the levels named) as the game would and prints the
// level table: the autopilot's time to the win, its jumps, the narrowest landing and the longest gap of
// its route, the secrets and checkpoints, the reload time and the median drawn frame at 1280×720 in
// software. A level fails on a content problem (unknown classes or properties, a missing spawn or exit,
// objects outside the map, sparks far from the route, ground too steep for the ground probe, wind too
// weak to lift the ball) or outside the limits below.
// Usage: levelcheck ASSETS_DIR [LEVEL...]. Exit status 1 when any level fails.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "src/data/DataManager.h"
#include "src/game/MapCheck.h"
#include "tools/levelcheck/PlayCheck.h"

namespace {

// What a level must measure. The play limit leaves the run room to show how far past the longest
// allowed time a level goes.
constexpr double kMinSeconds = 40, kMaxSeconds = 120, kPlayLimit = 180;
constexpr int kMinSecrets = 1, kMinCheckpoints = 2, kMaxCheckpoints = 3;
constexpr double kMaxReloadMs = 10, kMaxFrameMs = 6;

std::vector<std::string> LimitProblems(const sparkroll::MapReport& map, const levelcheck::PlayReport& play) {
  std::vector<std::string> out;
  char line[160];
  if (!play.won)
    out.push_back("the autopilot does not win within " + std::to_string(static_cast<int>(kPlayLimit)) + " s");
  if (play.won && (play.seconds < kMinSeconds || play.seconds > kMaxSeconds)) {
    std::snprintf(line, sizeof line, "the autopilot takes %.1f s, outside %.0f-%.0f s", play.seconds,
                  kMinSeconds, kMaxSeconds);
    out.push_back(line);
  }
  for (const auto& fault : play.faults) out.push_back("the autopilot " + fault);
  if (map.secrets < kMinSecrets) out.push_back("has no secret area");
  if (map.checkpoints < kMinCheckpoints || map.checkpoints > kMaxCheckpoints)
    out.push_back("has " + std::to_string(map.checkpoints) + " checkpoints, not 2 or 3");
  if (play.reload_ms > kMaxReloadMs) {
    std::snprintf(line, sizeof line, "a reload takes %.1f ms, over %.0f ms", play.reload_ms, kMaxReloadMs);
    out.push_back(line);
  }
  if (play.median_frame_ms > kMaxFrameMs) {
    std::snprintf(line, sizeof line, "the median drawn frame takes %.2f ms, over %.0f ms",
                  play.median_frame_ms, kMaxFrameMs);
    out.push_back(line);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: levelcheck ASSETS_DIR [LEVEL...]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SPARKROLL_ASSETS", argv[1], 1);
  std::vector<std::string> levels(argv + 2, argv + argc);
  if (levels.empty())
    for (const sparkroll::DataWorld& world : sparkroll::DataManager().worlds)
      for (const sparkroll::DataLevel& level : world.levels) levels.push_back(level.code);

  std::vector<std::string> rows, problems;
  for (const std::string& level : levels) {
    std::fprintf(stderr, "levelcheck: playing %s\n", level.c_str());
    sparkroll::MapReport map;
    {
      bench::Options options;
      options.scene = level;
      bench::Session session(options, false);
      engine::Log::Clear();
      session.Start();
      auto scene = session.Runtime().GetResources().SceneFile(level);
      const std::string map_path = scene ? sparkroll::MapOfScene(*scene) : "";
      if (map_path.empty())
        map.problems.push_back("the scene holds no map");
      else
        map = sparkroll::CheckLoadedMap(level, map_path);
    }
    const levelcheck::PlayReport play = levelcheck::PlayLevel(level, kPlayLimit);
    std::vector<std::string> found = map.problems;
    for (auto& p : LimitProblems(map, play)) found.push_back(std::move(p));
    char row[256];
    std::snprintf(
        row, sizeof row, "| %-16s | %6.1f | %5d | %8.1f | %7.1f | %6d | %5d | %6d | %6.2f | %6.2f | %-4s |",
        level.c_str(), play.seconds, play.jumps, play.narrowest_landing, play.longest_gap, map.secrets,
        map.checkpoints, map.sparks, play.reload_ms, play.median_frame_ms, found.empty() ? "ok" : "FAIL");
    rows.push_back(row);
    for (const auto& p : found) problems.push_back(level + ": " + p);
  }
  std::printf(
      "| level            | time s | jumps | landing  | gap     | secret | check | sparks | reload | frame  "
      "|      |\n");
  std::printf(
      "|------------------|-------:|------:|---------:|--------:|-------:|------:|-------:|-------:|-------:|"
      "------|\n");
  for (const auto& r : rows) std::printf("%s\n", r.c_str());
  std::printf(
      "\n(time: the autopilot to the win; landing and gap in units; reload and frame in ms, the frame drawn "
      "at "
      "1280x720 in software)\n");
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  std::printf("levelcheck: %zu level(s) checked, %zu problem(s)\n", levels.size(), problems.size());
  return problems.empty() ? 0 : 1;
}
