/*
 * Turns a command line into options, builds the runtime from them and drives it frame by frame.
 * The constructor settles folders and installs the script verbs and systems; Start then reads the
 * script, opens a window unless headless and loads the first scene. Each Frame picks a time step,
 * runs due script lines and the file watch, then advances the runtime, until a frame limit, a
 * signal or a quit request ends the loop. Finish writes the requested dump and screenshot, so it
 * must come while the runtime still exists.
 */
#include "engine/harness/Application.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/files/Folders.h"
#include "engine/harness/FrontEnd.h"
#include "engine/harness/Systems.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TreeDump.h"

namespace engine {
namespace {

// Set by the constructor and cleared by the destructor; Current and Version read it.
Application* current_app = nullptr;

// A billion frames is half a year of play at 60 frames a second; more is a mistyped number.
constexpr long kMaxFrames = 1000000000;
// Below this a headless frame advances time too little for a script's next line ever to come due.
constexpr double kMinFrameDt = 0.0001;

// The signal that asked a headless run to stop, or 0. A window has SDL turn these into a quit event.
volatile std::sig_atomic_t stop_signal = 0;

// Only stores the number, because little else is allowed inside a signal handler; Frame polls it
// and does the actual quitting.
extern "C" void OnStopSignal(int signal) {
  stop_signal = signal;
}

// Catches SIGTERM and SIGINT for its lifetime, so that a headless run ends through its quit hooks.
class StopSignals {
 public:
  StopSignals() {
    // Reset before the handlers go in, so a signal left from an earlier run does not end this one
    // and a new one is not wiped out.
    stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The previous handling is kept so that the destructor can put it back.
    sigaction(SIGTERM, &action, &old_term_);
    sigaction(SIGINT, &action, &old_int_);
  }
  ~StopSignals() {
    sigaction(SIGTERM, &old_term_, nullptr);
    sigaction(SIGINT, &old_int_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction old_term_ {};
  struct sigaction old_int_ {};
};

// The first of: the game's assets variable; the assets of the install tree the binary runs from (found
// relative to the binary, so a tree installed with another --prefix, staged under DESTDIR or moved still
// finds its own); the source tree, for a binary run from its build directory; the configured install
// location, for a binary copied out of its tree; "assets" in the working directory.
std::string DefaultAssetsDirectory(const std::string& variable) {
  namespace fs = std::filesystem;
  // A variable that is set but empty counts as not set, and the search goes on.
  if (const char* env = variable.empty() ? nullptr : std::getenv(variable.c_str()); env && *env) return env;
  // Filesystem errors land in `ec` instead of throwing, so a folder that cannot be examined just
  // passes the choice to the next candidate.
  std::error_code ec;
#ifdef ENGINE_ASSETS_FROM_BINDIR
  // A tree counts as installed only when it holds a build list, so a stray empty folder is no match.
  if (const fs::path exe = fs::read_symlink("/proc/self/exe", ec); !ec) {
    const fs::path installed = (exe.parent_path() / ENGINE_ASSETS_FROM_BINDIR).lexically_normal();
    if (fs::is_regular_file(installed / "scenes/build.json", ec)) return installed.string();
  }
#endif
#ifdef ENGINE_SOURCE_ASSETS
  if (fs::is_directory(ENGINE_SOURCE_ASSETS, ec)) return ENGINE_SOURCE_ASSETS;
#endif
#ifdef ENGINE_INSTALLED_ASSETS
  if (fs::is_directory(ENGINE_INSTALLED_ASSETS, ec)) return ENGINE_INSTALLED_ASSETS;
#endif
  return "assets";
}

}  // namespace

// Options are handled from left to right, a later one overwriting an earlier one, and the first
// that ends the parse wins: `--help --bogus` prints the usage and asks for exit 0, while `--bogus
// --help` fails with 2.
CommandLine Application::ParseCommandLine(int argc, char** argv, const GameDescription& game,
                                          const std::string& version) {
  AppOptions o;
  o.game = game;
  o.version = version;
  auto fail = [&game](const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s", game.name.c_str(), message.c_str(), game.usage.c_str());
    return CommandLine{std::nullopt, 2};
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next word as the option's value, whatever it looks like, and moves `i` past it so
    // that the loop does not read it as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      std::fputs(game.usage.c_str(), stdout);
      return {std::nullopt, 0};
    } else if (arg == "--version") {
      std::printf("%s %s\n", game.name.c_str(), version.c_str());
      return {std::nullopt, 0};
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--verbose") {
      o.log_level = LogLevel::kDebug;
    } else if (arg == "--quiet") {
      o.log_level = LogLevel::kWarning;
    } else if (arg == "--watch") {
      o.watch = true;
    } else if (arg == "--replay") {
      if (!value(o.replay)) return fail("--replay needs a recorded run's file");
    } else if (arg == "--autopilot") {
      o.autopilot = true;
    } else if (arg == "--windowed") {
      o.fullscreen = false;
      o.window_mode_given = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
      o.window_mode_given = true;
    } else if (arg == "--scene") {
      if (!value(o.scene)) return fail("--scene needs a scene name");
    } else if (arg == "--data-dir") {
      if (!value(o.data_dir)) return fail("--data-dir needs a directory");
    } else if (arg == "--assets") {
      if (!value(o.assets_dir)) return fail("--assets needs a directory");
    } else if (arg == "--script") {
      if (!value(o.script)) return fail("--script needs a file");
    } else if (arg == "--screenshot") {
      if (!value(o.screenshot)) return fail("--screenshot needs a file");
    } else if (arg == "--dump-tree") {
      if (!value(o.dump_tree)) return fail("--dump-tree needs a file");
    } else if (arg == "--frames") {
      char* end = nullptr;
      // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
      // reject a good number.
      errno = 0;
      // "10x" fails because `end` stops at the x. Empty text needs its own test, since strtol
      // would return 0 with `end` at the terminator. Negative numbers are refused, so -1 (no
      // limit) comes only from the default.
      if (!value(v) || v.empty() || (o.frames = std::strtol(v.c_str(), &end, 10), *end != '\0') ||
          errno == ERANGE || o.frames < 0 || o.frames > kMaxFrames)
        return fail("--frames needs a whole number of frames up to " + std::to_string(kMaxFrames));
    } else if (arg == "--frame-dt") {
      char* end = nullptr;
      // The range test is written as a negation so that NaN, for which both comparisons are false,
      // is refused. Empty text yields 0 and fails the lower bound.
      if (!value(v) || (o.frame_dt = std::strtod(v.c_str(), &end), *end != '\0') ||
          !(o.frame_dt >= kMinFrameDt && o.frame_dt <= 1))
        return fail("--frame-dt needs seconds between 0.0001 and 1");
    } else if (arg == "--size") {
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // The fourth conversion catches trailing text: "1280x720" converts three items, "1280x720p"
      // four, and only three is accepted.
      if (!value(v) || std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 160 ||
          h < 120 || w > 16384 || h > 16384)
        return fail("--size needs WIDTHxHEIGHT, for example 1280x720");
      o.width = w;
      o.height = h;
    } else {
      return fail("unknown option '" + arg + "'");
    }
  }
  return {o, 0};
}

std::string Application::AssetsDirectory(const AppOptions& options) {
  return options.assets_dir.empty() ? DefaultAssetsDirectory(options.game.assets_variable)
                                    : options.assets_dir;
}

Application::Application(AppOptions options, BackEnds back_ends)
    : options_(std::move(options)), back_ends_(back_ends) {
  Log::SetProgramName(options_.game.name);
  Log::SetEchoLevel(options_.log_level);
  // Stored back, so Options() reports the folder in use and not an empty string.
  options_.assets_dir = AssetsDirectory(options_);
  // The back ends read the engine's name only.
  if (const char* font =
          options_.game.font_variable.empty() ? nullptr : std::getenv(options_.game.font_variable.c_str());
      font && !std::getenv("ENGINE_FONT"))
    setenv("ENGINE_FONT", font, 0);
  // Trailing slashes are then dropped, so "/tmp/run//" becomes "/tmp/run"; a lone "/" stays.
  if (options_.data_dir.empty()) options_.data_dir = DataFolder(options_.game.name + "/files");
  while (options_.data_dir.size() > 1 && options_.data_dir.back() == '/') options_.data_dir.pop_back();
  std::error_code ec;
  // A failure is logged but does not stop construction.
  std::filesystem::create_directories(options_.data_dir, ec);
  if (ec) Log::Error("cannot create the data directory '" + options_.data_dir + "': " + ec.message());
  Screen::Set(options_.width, options_.height);
  runtime_ = std::make_unique<Runtime>(RuntimeOptions{options_.assets_dir, options_.data_dir});
  // Registered before the systems are installed, so Current() and App::Host() already answer while
  // InstallSystems runs.
  current_app = this;
  App::SetHost(this);
  InstallScriptHandlers();
  InstallSystems(*this);
}

Application::~Application() {
  // Destroyed by hand, first: members go in reverse order of declaration, which would take the
  // window down before the runtime that draws into it. Current() and the host are also still set
  // during this teardown.
  runtime_.reset();
  // Cleared only when still this object, so a newer application keeps its own registration.
  if (current_app == this) current_app = nullptr;
  if (App::Host() == this) App::SetHost(nullptr);
}

Application* Application::Current() {
  return current_app;
}
std::string Application::Version() {
  return current_app ? current_app->options_.version : std::string();
}

// Returns false, changing nothing, when the command line chose the window mode. Otherwise the
// choice is kept in the options even without a window, where IsFullscreen finds it.
bool Application::SetFullscreen(bool fullscreen) {
  if (options_.window_mode_given) return false;
  options_.fullscreen = fullscreen;
  if (front_end_ && front_end_->IsFullscreen() != fullscreen) front_end_->SetFullscreen(fullscreen);
  return true;
}

void Application::SetFrameRate(int per_second) {
  // Remembered as well as passed on, because a rate set before the window opens is handed over by
  // Start.
  frame_rate_ = per_second;
  if (front_end_) front_end_->SetFrameRate(per_second);
}

bool Application::IsFullscreen() const {
  return front_end_ ? front_end_->IsFullscreen() : options_.fullscreen;
}

void Application::InstallScriptHandlers() {
  script_.On("key", [this](const ScriptLine& l) {
    runtime_->GetInput().SetKey(KeyFromName(l.args[1]), l.args[0] == "down");
  });
  script_.On("focus", [this](const ScriptLine& l) { runtime_->SetFocus(l.args[0] == "gained"); });
  script_.On("quit", [this](const ScriptLine&) { runtime_->RequestQuit(); });
  script_.On("dump-tree", [this](const ScriptLine& l) { WriteDump(l.args[0]); });
  // The third argument is optional; without it the message carries a default Value.
  script_.On("send", [this](const ScriptLine& l) {
    SceneObject* target = runtime_->Find(l.args[0]);
    if (!target) {
      Log::Error("script line " + std::to_string(l.number) + ": no active object '" + l.args[0] + "'");
      return;
    }
    target->BroadcastMessage(l.args[1], l.args.size() > 2 ? ParseScriptValue(l.args[2]) : Value());
  });
}

// The first call without a renderer adds an offscreen one to the runtime, where GetSystem finds it
// for later calls.
bool Application::TakeScreenshot(const std::string& path) {
  auto* renderer = runtime_->GetSystem<Renderer>();
  if (!renderer) {
    if (!back_ends_.offscreen) {
      Log::Error("no screenshot '" + path + "': this build has no offscreen back end");
      return false;
    }
    auto made = std::make_unique<Renderer>(*runtime_, back_ends_.offscreen(), false);
    // The pointer is taken before the move hands ownership to the runtime.
    renderer = made.get();
    runtime_->AddSystem(std::move(made));
  }
  return renderer->Screenshot(path);
}

bool Application::WriteDump(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << DumpTree(*runtime_).dump(1) << "\n";
  // Closed before the test, so that a write error which shows only on flushing is noticed too. A
  // failed open is caught by the same test.
  out.close();
  if (!out) {
    Log::Error("could not write the tree dump '" + path + "'");
    return false;
  }
  return true;
}

// The script is read and parsed before the window opens, so a bad one ends the run without a
// window appearing. `status` is written only on failure: 2 for the script, 1 for the window or the
// scene.
bool Application::Start(int& status) {
  if (!options_.script.empty()) {
    // A pipe is read like a file (feeding one is its job); a directory would read as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(options_.script, ec)) {
      std::fprintf(stderr, "%s: cannot read the script '%s': it is a directory\n", options_.game.name.c_str(),
                   options_.script.c_str());
      status = 2;
      return false;
    }
    std::ifstream in(options_.script);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read the script '%s'\n", options_.game.name.c_str(),
                   options_.script.c_str());
      status = 2;
      return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto lines = ParseScript(ss.str(), error);
    if (!lines) {
      std::fprintf(stderr, "%s: %s: %s\n", options_.game.name.c_str(), options_.script.c_str(),
                   error.c_str());
      status = 2;
      return false;
    }
    script_.SetLines(std::move(*lines));
  }
  if (!options_.headless) {
    std::string error;
    if (back_ends_.open_window)
      front_end_ = back_ends_.open_window(*this, error);
    else
      error = "this build has no window back end";
    if (!front_end_) {
      std::fprintf(
          stderr,
          "%s: cannot open a window: %s\n"
          "%s: a windowed run needs a display (DISPLAY or WAYLAND_DISPLAY); --headless runs without one\n",
          options_.game.name.c_str(), error.c_str(), options_.game.name.c_str());
      status = 1;
      return false;
    }
    front_end_->SetFrameRate(frame_rate_);
  }
  // The scene option comes first, then the head of the build list; with neither, the name passed
  // on is empty.
  const std::string first = options_.scene.empty()
                                ? (runtime_->BuildList().empty() ? "" : runtime_->BuildList().front())
                                : options_.scene;
  if (!runtime_->LoadSceneNow(first)) {
    std::fprintf(stderr, "%s: cannot load the scene '%s'\n", options_.game.name.c_str(), first.c_str());
    status = 1;
    return false;
  }
  frame_ = 0;
  return true;
}

bool Application::Frame() {
  // With a limit of 3, frames run while `frame_` is 0, 1 and 2, and the fourth call returns false.
  // A limit of 0 runs none, yet Run still goes on to Finish.
  if (options_.frames >= 0 && frame_ >= options_.frames) return false;
  if (stop_signal) {
    Log::Info(std::string(stop_signal == SIGTERM ? "SIGTERM" : "SIGINT") + " received: quitting");
    runtime_->RequestQuit();
    return false;
  }
  ++frame_;
  // Headless runs have no real clock: every frame lasts exactly the fixed frame time.
  const float clock_dt = front_end_ ? front_end_->BeginFrame() : static_cast<float>(options_.frame_dt);
  // A frame feed, when set, receives the clock's step and returns the one the runtime advances by.
  const float dt = frame_feed_ ? frame_feed_(clock_dt) : clock_dt;
  // Runs before the runtime's frame, so input from a script line is in place when that frame
  // starts.
  script_.RunDue(Time::UnscaledElapsed());
  file_watch_.Poll(Time::UnscaledElapsed());
  // Checked again here because window events, a script line or the watch callback may have asked
  // to quit; the runtime then gets no further frame.
  if (runtime_->QuitRequested()) return false;
  runtime_->Frame(dt);
  return !runtime_->QuitRequested();
}

// Both files are attempted even when the first fails; either failure makes the exit status 1.
int Application::Finish() {
  int status = 0;
  if (!options_.dump_tree.empty() && !WriteDump(options_.dump_tree)) status = 1;
  if (!options_.screenshot.empty() && !TakeScreenshot(options_.screenshot)) status = 1;
  return status;
}

int Application::Run() {
  // Held for the whole run and installed before Start: a signal during loading is remembered and
  // ends the run at the first Frame, and the old handling returns when Run does.
  std::optional<StopSignals> stop_signals;
  if (options_.headless) stop_signals.emplace();
  int status = 0;
  // A failed start skips Finish, so no dump or screenshot is written.
  if (!Start(status)) return status;
  while (Frame()) {
  }
  return Finish();
}

bool Application::RunCommand(std::string_view line, std::string& error) {
  // Script lines begin with a time, so a 0 is put in front to satisfy the parser; RunNow then runs
  // the result without waiting for it to fall due.
  auto lines = ParseScript("0 " + std::string(line), error);
  if (!lines) return false;
  for (const ScriptLine& parsed : *lines) script_.RunNow(parsed);
  return true;
}

std::string Application::DumpTreeText() const {
  // Compact, on one line, whereas WriteDump indents its output.
  return DumpTree(*runtime_).dump();
}

}  // namespace engine
