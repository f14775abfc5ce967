// The application: the command line, the runtime, the main loop and the application services
// (version, quitting, outside links, the persistent data directory).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/harness/FileWatch.h"
#include "engine/harness/FrontEnd.h"
#include "engine/harness/Script.h"
#include "engine/runtime/App.h"

namespace engine {

class Runtime;

/// What the engine needs to know of the game it runs; main.cpp fills it in.
struct GameDescription {
  std::string name;             // the command, in messages; its folder under the data and cache directories
  std::string title;            // the window's title
  std::string icon;             // resource path of the window icon
  std::string assets_variable;  // the environment variable that may name the assets folder
  std::string font_variable;    // the game's own name for ENGINE_FONT (which wins when both are set)
  std::string usage;            // what --help and a bad option print
};

struct AppOptions {
  GameDescription game;
  std::string scene;       // first scene; empty: the first of the build list
  std::string data_dir;    // empty: $XDG_DATA_HOME/<game name>/files
  std::string assets_dir;  // empty: the game's assets variable or the installed/source assets
  bool fullscreen = false;
  bool window_mode_given = false;  // --fullscreen or --windowed was on the command line: it beats settings
  int width = 1280, height = 720;
  bool headless = false;
  long frames = -1;            // -1: until quit
  double frame_dt = 1.0 / 60;  // headless only
  std::string script;
  bool autopilot = false;
  std::string screenshot;  // written after the last frame
  std::string dump_tree;   // written after the last frame
  std::string version;
  LogLevel log_level = LogLevel::kInfo;  // the lowest level echoed: --verbose lowers it, --quiet raises it
  std::string replay;                    // a recorded run to play; the game reads and checks it
  bool watch = false;                    // reload the level when its files change on disk
};

struct CommandLine {
  std::optional<AppOptions> options;  // absent: exit now with `exit_code`
  int exit_code = 0;
};

class Application final : public AppHost {
 public:
  /// Parses the command line; --help and --version print and ask for exit 0, a bad option exit 2.
  static CommandLine ParseCommandLine(int argc, char** argv, const GameDescription& game,
                                      const std::string& version);

  /// The assets folder a run with `options` reads: the one given, or the game's default.
  static std::string AssetsDirectory(const AppOptions& options);

  /// `back_ends`: what main.cpp picked to run on; without them a run has no window and no screenshots.
  explicit Application(AppOptions options, BackEnds back_ends = {});
  ~Application() override;

  Runtime& GetRuntime() { return *runtime_; }
  ScriptRunner& Script() { return script_; }
  const AppOptions& Options() const { return options_; }

  /// Loads the first scene and runs frames until quit (or --frames). Returns the exit status.
  int Run();
  /// Run in three steps, for a host that drives the frames itself (the browser's animation frames):
  /// Start reads the script, opens the window and loads the first scene (false: stop with `status`);
  /// Frame runs one frame (false: the run is over); Finish writes the dump and screenshot asked for.
  bool Start(int& status);
  bool Frame();
  int Finish();

  /// Runs one script line (without its time) at once, as the page's harness asks; false and a reason in
  /// `error` when the line does not parse.
  bool RunCommand(std::string_view line, std::string& error);
  /// The tree dump as JSON text.
  std::string DumpTreeText() const;

  /// The running application; nullptr in tests that run a bare runtime.
  static Application* Current();
  static std::string Version();

  bool SetFullscreen(bool fullscreen) override;
  bool IsFullscreen() const override;
  void SetFrameRate(int per_second) override;
  int FrameRate() const override { return frame_rate_; }
  bool IsHeadless() const override { return options_.headless; }
  bool AutopilotRequested() const override { return options_.autopilot; }
  void SetFrameFeed(FrameFeed feed) override { frame_feed_ = std::move(feed); }
  bool WatchRequested() const override { return options_.watch; }
  void WatchFiles(std::vector<std::string> paths, std::function<void()> changed) override {
    file_watch_.Watch(std::move(paths), std::move(changed));
  }
  /// Draws the current state into a PNG with the runtime's renderer, installing an offscreen one when
  /// it has none. False (with a log line) when the file could not be written.
  bool TakeScreenshot(const std::string& path);

 private:
  void InstallScriptHandlers();
  bool WriteDump(const std::string& path);

  AppOptions options_;
  BackEnds back_ends_;
  int frame_rate_ = 0;  // 0: the display's
  std::unique_ptr<Runtime> runtime_;
  ScriptRunner script_;
  FrameFeed frame_feed_;
  FileWatch file_watch_;
  long frame_ = 0;
  std::unique_ptr<FrontEnd>
      front_end_;  // the window; destroyed after the runtime, whose renderer draws into it
};

}  // namespace engine
