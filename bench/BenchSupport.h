// Shared by the benchmark programs: the options they take (the game's own --scene, --script and
// --autopilot, plus --runs and --frames), the machine line, median/minimum/maximum/percentile lines,
// and a Session: a headless application over the real assets with the game's components, whose
// main-loop frames replay the script the way Application::Run does. A script's `quit` line ends a
// session's run instead of the runtime, so that a run can be started again in the same process.
//
// --autopilot is handed to the application's options; whatever the application starts for it, the
// session has too. --copies N plays a level's map tiled N times side by side (bench/TiledLevel.h), and
// --size WxH sets the screen (1280x720 by default).
#pragma once

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/TiledLevel.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/harness/Application.h"
#include "engine/harness/Script.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "src/Register.h"

namespace bench {

struct Options {
  std::string scene = "Gallery";
  std::string script;
  std::string from = "Menu";  // the scene a timed load starts from (scene_load_timing)
  bool autopilot = false;
  int runs = 0;     // 0: the program's default
  long frames = 0;  // 0: the program's default
  int copies = 1;   // the level's map side by side this many times
  int width = 1280, height = 720;
};

/// Takes our options out of argv (the rest, such as Google Benchmark's flags, stays) and exits with
/// a usage line on a bad value.
inline Options ParseOptions(int& argc, char** argv, const char* usage) {
  Options o;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\nusage: %s %s\n", arg.c_str(), argv[0], usage);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--scene")
      o.scene = value();
    else if (arg == "--script")
      o.script = value();
    else if (arg == "--from")
      o.from = value();
    else if (arg == "--autopilot")
      o.autopilot = true;
    else if (arg == "--runs")
      o.runs = std::max(1, std::atoi(value().c_str()));
    else if (arg == "--frames")
      o.frames = std::max(1L, std::atol(value().c_str()));
    else if (arg == "--copies")
      o.copies = std::max(1, std::atoi(value().c_str()));
    else if (arg == "--size") {
      const std::string size = value();
      if (std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 1 || o.height < 1) {
        std::fprintf(stderr, "--size needs WIDTHxHEIGHT\nusage: %s %s\n", argv[0], usage);
        std::exit(2);
      }
    } else if (arg == "--help" || arg == "-h") {
      std::printf("usage: %s %s\n", argv[0], usage);
      std::exit(0);
    } else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return o;
}

inline std::string MachineLine() {
  utsname u{};
  uname(&u);
  std::string model = "unknown CPU";
  std::ifstream cpu("/proc/cpuinfo");
  for (std::string line; std::getline(cpu, line);)
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  const double gib =
      static_cast<double>(sysconf(_SC_PAGE_SIZE)) * sysconf(_SC_PHYS_PAGES) / (1024.0 * 1024 * 1024);
  char out[512];
  std::snprintf(out, sizeof out, "machine: %s %s %s, %ld cores, %s, %.1f GiB; build %s", u.sysname, u.release,
                u.machine, sysconf(_SC_NPROCESSORS_ONLN), model.c_str(), gib, SPARKROLL_BENCH_BUILD_TYPE);
  return out;
}

/// The value below which `fraction` of `values` lie (nearest rank).
inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

/// "label: median M unit, min A, max B (N runs)".
inline void PrintSummary(const std::string& label, const std::vector<double>& values, const char* unit,
                         int digits = 3) {
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  std::printf("%s: median %.*f %s, min %.*f, max %.*f (%zu runs)\n", label.c_str(), digits,
              Percentile(values, 0.5), unit, digits, *lo, digits, *hi, values.size());
}

inline double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

inline double Milliseconds(std::chrono::steady_clock::duration d) {
  return Seconds(d) * 1000;
}

class Session {
 public:
  static constexpr float kFrameTime = 1.0f / 60;

  /// A headless application at the options' size (1280×720) with the game's components; `with_renderer` adds
  /// the software (surface) renderer, which draws only when DrawFrame is called. No scene is loaded yet.
  Session(const Options& options, bool with_renderer) : options_(options) {
    engine::Log::SetQuiet(true);
    char dir[] = "/tmp/sparkroll-bench-XXXXXX";
    data_dir_ = mkdtemp(dir) ? dir : "/tmp";
    engine::AppOptions app;
    app.headless = true;
    app.scene = options.scene;
    app.data_dir = data_dir_;
    app.autopilot = options.autopilot;
    app.width = options.width;
    app.height = options.height;
    // As the game does: the assets folder the environment names (levelcheck's argument), else the real one.
    app.game.assets_variable = "SPARKROLL_ASSETS";
    app_ = std::make_unique<engine::Application>(app);
    if (options.copies > 1) TileLevel(Runtime().GetResources(), options.scene, options.copies);
    sparkroll::RegisterGameComponents(Runtime());
    if (with_renderer) {
      // The window's renderer scales textures with linear filtering (SdlFrontEnd sets the hint); so
      // does this one, so that a frame costs what it costs in the window.
      setenv("SDL_RENDER_SCALE_QUALITY", "linear", 0);
      auto made = std::make_unique<engine::Renderer>(Runtime(), engine::CreateSurfaceBackend(), false);
      renderer_ = made.get();
      Runtime().AddSystem(std::move(made));
    }
    app_->Script().On("quit", [this](const engine::ScriptLine&) { finished_ = true; });
    Runtime().SceneLoaded().Connect([this](const engine::SceneInfo&) { ++loads_; });
    if (!options.script.empty()) {
      std::ifstream in(options.script);
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      auto lines = engine::ParseScript(text.str(), error);
      if (!in || !lines) {
        std::fprintf(stderr, "cannot use the script '%s': %s\n", options.script.c_str(), error.c_str());
        std::exit(2);
      }
      lines_ = std::move(*lines);
    }
  }

  ~Session() {
    app_.reset();
    std::error_code ec;
    if (data_dir_ == "/tmp") return;
    std::filesystem::remove_all(data_dir_, ec);
    // The save and its backup and temporary file lie beside the directory, named after it.
    for (const char* suffix : {"data.vqx", "data.vqx.bak", "data.vqx.tmp"})
      std::filesystem::remove(data_dir_ + suffix, ec);
  }

  engine::Runtime& Runtime() { return app_->GetRuntime(); }
  engine::Renderer* GetRenderer() { return renderer_; }
  /// The session's persistent data directory; the save file lies beside it ("data.vqx" appended).
  const std::string& DataDir() const { return data_dir_; }

  /// (Re)loads the scene and rewinds the script; exits when the scene cannot be loaded.
  void Start() {
    if (!Runtime().LoadSceneNow(options_.scene)) {
      std::fprintf(stderr, "cannot load the scene '%s'\n", options_.scene.c_str());
      std::exit(1);
    }
    app_->Script().SetLines(lines_);
    script_start_ = engine::Time::UnscaledElapsed();
    finished_ = false;
  }

  /// Start, with the objects kept across loads (the game's managers) destroyed first, so that they
  /// come back as on the game's first load and nothing (a checkpoint reached) carries over.
  void StartAfresh() {
    for (const auto& root : Runtime().PersistentRoots()) Runtime().Destroy(*root);
    Start();
  }

  /// One main-loop frame of 1/60 s: the script lines now due, then the runtime's frame. False (and no
  /// frame) once the script has quit.
  bool Frame() {
    app_->Script().RunDue(engine::Time::UnscaledElapsed() - script_start_);
    if (finished_) return false;
    Runtime().Frame(kFrameTime);
    return true;
  }

  bool HasScript() const { return !lines_.empty(); }
  /// Scenes loaded so far, Start's included.
  int Loads() const { return loads_; }

 private:
  Options options_;
  std::string data_dir_;
  std::unique_ptr<engine::Application> app_;
  engine::Renderer* renderer_ = nullptr;
  std::vector<engine::ScriptLine> lines_;
  double script_start_ = 0;
  bool finished_ = false;
  int loads_ = 0;
};

/// One load of a scene, in milliseconds: building it (reading and parsing its files, its objects and
/// their creation hooks), and making its art (sprite textures and texts), which the first draw does.
struct LoadTime {
  double objects = 0, art = 0;
  double Total() const { return objects + art; }
};

/// The steady clock in milliseconds from its own epoch: the wall time a load is timed by.
inline double SteadyMs() {
  return Milliseconds(std::chrono::steady_clock::now().time_since_epoch());
}

/// (Re)loads the session's scene (Session::Start) and draws it twice: the art is the first draw's time
/// less that of the second, which has nothing left to make. The session needs its renderer. `now_ms`
/// reads the clock the load is timed by, in milliseconds.
inline LoadTime TimeLoad(Session& session, double (*now_ms)() = SteadyMs) {
  engine::Renderer& renderer = *session.GetRenderer();
  const double t0 = now_ms();
  session.Start();
  const double t1 = now_ms();
  renderer.DrawFrame();
  const double t2 = now_ms();
  renderer.DrawFrame();
  const double t3 = now_ms();
  return {t1 - t0, std::max(0.0, (t2 - t1) - (t3 - t2))};
}

}  // namespace bench
