// A soak run: the autopilot plays the whole game, all seventeen levels, lap after lap in one headless
// process, from a fresh save, until at least --minutes of game time have passed (one game hour by
// default) and the lap under way is finished. Every other level it rolls into a kill zone after the
// first checkpoint and continues from it (where the level has a kill zone), so deaths, paid continues
// and rewarded videos are mixed in.
//
// A lap ends when the first level is started again after the last level's win. At each lap's end
// (the same moment of the same scene every time) it records the live scene objects, their
// components, the physics bodies, the scene-loaded subscribers and the resident memory, and reads
// the save file back with the game's own decoder. At the end it fails (exit 1) when a count grew
// between laps after the first, when the resident memory grew by more than --rss-growth-mib from the
// second lap's end to the last, when a save could not be read or lost a finished level, or when a lap
// did not finish within --lap-frames. Leaks are LeakSanitizer's to report at exit: build with the
// asan preset (`cmake --preset asan && cmake --build build/asan --target soak`), run by hand, not in
// ctest:
//   soak [--minutes M (60)] [--lap-frames N (120000)] [--rss-growth-mib X (8)]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "src/data/DataManager.h"
#include "src/data/SaveCodec.h"
#include "src/elements/DeadZone.h"

#if defined(__SANITIZE_ADDRESS__)
// ASan keeps freed memory in a quarantine of 256 MiB by default, which would read as growth in the
// resident memory for the first few laps; a small one still catches use after free between frames.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:detect_leaks=1";
}
#endif

namespace {

struct LapFigures {
  long frames = 0;         // frames played in this lap
  double wall_s = 0;       // wall time of this lap
  size_t objects = 0;      // live scene objects, scene and persistent set, inactive ones included
  size_t components = 0;   // their components
  int bodies = 0;          // Box2D bodies in the physics world
  size_t subscribers = 0;  // scene-loaded subscribers
  double rss_mib = 0;
  int deaths = 0;  // finish menus opened by a death in this lap
  int videos = 0;  // continues asked of the rewarded video instead of paid with sparks
  int levels_won = 0;
  int saved_sparks = -1;  // the saved total as read back from the file; -1 when it did not read
  size_t saved_finished = 0;
  int warnings = 0, errors = 0;
};

bool HoldsKillZone(const engine::SceneObject& object) {
  if (object.GetComponent<sparkroll::DeadZone>()) return true;
  for (const auto& child : object.Children())
    if (HoldsKillZone(*child)) return true;
  return false;
}

void Count(const engine::SceneObject& object, LapFigures& into) {
  ++into.objects;
  into.components += object.Components().size();
  for (const auto& child : object.Children()) Count(*child, into);
}

double ResidentMib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGE_SIZE)) / (1024.0 * 1024.0);
}

/// The save as the game's own reader sees it, or nothing; a save it cannot read counts as a warning.
std::optional<sparkroll::DataSave> ReadSave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  engine::Result<sparkroll::DataSave> save = sparkroll::DecodeSaveDocument(bytes, path);
  if (!save) {
    engine::Log::Warning("Save file " + save.error());
    return std::nullopt;
  }
  return std::move(*save);
}

long Option(int argc, char** argv, const std::string& name, long fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == name) return std::atol(argv[i + 1]);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const double minutes = static_cast<double>(Option(argc, argv, "--minutes", 60));
  const long lap_frames_limit = Option(argc, argv, "--lap-frames", 120000);
  const double rss_growth_limit = static_cast<double>(Option(argc, argv, "--rss-growth-mib", 8));
  std::printf("%s\n", bench::MachineLine().c_str());

  bench::Options options;
  options.scene = "Start";
  options.autopilot = true;
  bench::Session session(options, false);
  engine::Runtime& rt = session.Runtime();
  const std::string save_path = session.DataDir() + "data.vqx";

  // Lap boundaries and deaths, from the scene-loaded notification and the time scale.
  std::string first_level, last_level, previous_level;
  bool lap_done = false;
  int level_loads = 0, deaths = 0, levels_won = 0;
  bool arm_death = false;
  rt.SceneLoaded().Connect([&](const engine::SceneInfo& scene) {
    if (!scene.name.starts_with("Level_")) return;
    if (scene.name == first_level && previous_level == last_level) lap_done = true;
    if (scene.name != previous_level) arm_death = (++level_loads % 2) == 0;  // not on a continue's reload
    previous_level = scene.name;
  });

  session.Start();
  const auto& worlds = sparkroll::DataManager::instance->worlds;
  first_level = worlds.front().levels.front().code;
  last_level = worlds.back().levels.back().code;

  std::vector<LapFigures> laps;
  long total_frames = 0, lap_frames = 0;
  auto lap_start = std::chrono::steady_clock::now();
  const auto run_start = lap_start;
  bool was_stopped = false;
  bool dialog_was_open = false;
  int videos = 0;
  bool failed = false;
  engine::Log::Clear();
  for (;;) {
    if (!session.Frame()) break;
    ++total_frames, ++lap_frames;
    if (arm_death) {
      arm_death = false;
      // Only where there is a kill zone to roll into (the first level has none).
      bool killing = false;
      for (const auto& root : rt.SceneRoots()) killing = killing || HoldsKillZone(*root);
      engine::SceneObject* pilot = engine::Find("autopilot");
      if (pilot && killing) pilot->BroadcastMessage("DieOnceAfterCheckpoint");
    }
    // Time stops for a death, a win or a pause; a win shows the win text.
    const bool stopped = engine::Time::Scale() == 0;
    if (stopped && !was_stopped) (engine::Find("UI/finish_menu/win_text") ? levels_won : deaths)++;
    was_stopped = stopped;
    // Every other continue: the video, pressed before the autopilot would pay with sparks.
    const bool dialog_open = engine::Find("pay_for_check_point") != nullptr;
    if (dialog_open && !dialog_was_open && deaths % 2 == 0 &&
        engine::QueueUiClick(rt, "pay_for_check_point/video", "soak"))
      ++videos;
    dialog_was_open = dialog_open;

    if (lap_frames > lap_frames_limit) {
      std::printf("FAIL: lap %zu did not finish within %ld frames (in %s, time scale %g); the log ends:\n",
                  laps.size() + 1, lap_frames_limit, engine::SceneManager::ActiveSceneName().c_str(),
                  static_cast<double>(engine::Time::Scale()));
      const std::vector<std::string> lines = engine::Log::Lines();
      for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i)
        std::printf("  %s\n", lines[i].c_str());
      failed = true;
      break;
    }
    if (!lap_done) continue;
    lap_done = false;

    LapFigures lap;
    lap.frames = lap_frames;
    lap.wall_s = bench::Seconds(std::chrono::steady_clock::now() - lap_start);
    for (const auto* roots : {&rt.SceneRoots(), &rt.PersistentRoots()})
      for (const auto& root : *roots) Count(*root, lap);
    lap.bodies = rt.Physics().BodyCount();
    lap.subscribers = rt.SceneLoaded().Size();
    lap.rss_mib = ResidentMib();
    lap.deaths = deaths;
    lap.videos = videos;
    lap.levels_won = levels_won;
    if (auto save = ReadSave(save_path)) {
      lap.saved_sparks = save->sparks;
      lap.saved_finished = save->levelsFinished ? save->levelsFinished->size() : 0;
    }
    for (const std::string& line : engine::Log::Lines()) {
      if (line.starts_with("warning: ")) ++lap.warnings;
      if (line.starts_with("error: ")) {
        ++lap.errors;
        std::printf("  lap %zu: %s\n", laps.size() + 1, line.c_str());
      }
    }
    engine::Log::Clear();
    laps.push_back(lap);
    std::printf(
        "lap %2zu: %6ld frames (%5.1f min game, %6.1f s wall), %5zu objects, %5zu components, %3d bodies, "
        "%zu subscribers, RSS %7.1f MiB, %d deaths (%d videos), %d wins, save: %d sparks, %zu levels "
        "finished, "
        "%d warnings, %d errors\n",
        laps.size(), lap.frames, static_cast<double>(lap.frames) / 3600, lap.wall_s, lap.objects,
        lap.components, lap.bodies, lap.subscribers, lap.rss_mib, lap.deaths, lap.videos, lap.levels_won,
        lap.saved_sparks, lap.saved_finished, lap.warnings, lap.errors);
    std::fflush(stdout);
    deaths = levels_won = videos = 0;
    lap_frames = 0;
    lap_start = std::chrono::steady_clock::now();
    if (static_cast<double>(total_frames) / 3600 >= minutes) break;
  }

  const double wall = bench::Seconds(std::chrono::steady_clock::now() - run_start);
  std::printf("played %zu laps, %ld frames = %.1f min of game time, in %.1f s wall (%.1fx real time)\n",
              laps.size(), total_frames, static_cast<double>(total_frames) / 3600, wall,
              static_cast<double>(total_frames) / 60 / wall);

  size_t catalog_levels = 0;
  for (const auto& world : worlds) catalog_levels += world.levels.size();
  auto fail = [&failed](const std::string& why) {
    std::printf("FAIL: %s\n", why.c_str());
    failed = true;
  };
  if (laps.size() < 2) fail("fewer than two laps: nothing to compare");
  for (size_t i = 0; i < laps.size(); ++i) {
    const LapFigures& lap = laps[i];
    const std::string at = "lap " + std::to_string(i + 1);
    if (lap.saved_sparks < 0) fail(at + ": the save file did not read");
    if (lap.saved_finished != catalog_levels)
      fail(at + ": the save holds " + std::to_string(lap.saved_finished) + " finished levels, not " +
           std::to_string(catalog_levels));
    if (lap.levels_won != static_cast<int>(catalog_levels))
      fail(at + ": " + std::to_string(lap.levels_won) + " wins");
    if (lap.errors > 0) fail(at + ": errors on the log");
    if (i < 2) continue;
    const LapFigures& base = laps[1];
    if (lap.objects > base.objects || lap.components > base.components || lap.bodies > base.bodies ||
        lap.subscribers > base.subscribers)
      fail(at + ": more live objects, components, bodies or subscribers than at the end of lap 2");
  }
  if (laps.size() >= 3 && laps.back().rss_mib - laps[1].rss_mib > rss_growth_limit)
    fail("resident memory grew by " + std::to_string(laps.back().rss_mib - laps[1].rss_mib) +
         " MiB after lap 2");
  int total_deaths = 0, total_videos = 0;
  for (const LapFigures& lap : laps) total_deaths += lap.deaths, total_videos += lap.videos;
  if (total_deaths == 0 || total_videos == 0) fail("no death, or no video continue, was played");
  std::printf(failed ? "soak: FAILED\n" : "soak: passed (leaks, if any, are reported below at exit)\n");
  return failed ? 1 : 0;
}
