// The application: the command line, the runtime, the main loop and the application services
// (version, quitting, outside links, the persistent data directory).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Script.h"

namespace engine {

class Runtime;
class FrontEnd;

struct AppOptions {
  std::string scene;           // first scene; empty: the first of the build list
  std::string data_dir;        // empty: $XDG_DATA_HOME/sparkroll/files
  std::string assets_dir;      // empty: $SPARKROLL_ASSETS or the installed/source assets
  bool fullscreen = false;
  bool window_mode_given = false;  // --fullscreen or --windowed was on the command line: it beats settings
  int width = 1280, height = 720;
  bool headless = false;
  long frames = -1;            // -1: until quit
  double frame_dt = 1.0 / 60;  // headless only
  std::string script;
  bool autopilot = false;
  std::string screenshot;      // written after the last frame
  std::string dump_tree;       // written after the last frame
  std::string version;
};

struct CommandLine {
  std::optional<AppOptions> options;  // absent: exit now with `exit_code`
  int exit_code = 0;
};

class Application {
 public:
  /// Parses the command line; --help and --version print and ask for exit 0, a bad option exit 2.
  static CommandLine ParseCommandLine(int argc, char** argv, const std::string& version);

  explicit Application(AppOptions options);
  ~Application();

  Runtime& GetRuntime() { return *runtime_; }
  ScriptRunner& Script() { return script_; }
  const AppOptions& Options() const { return options_; }

  /// Loads the first scene and runs frames until quit (or --frames). Returns the exit status.
  int Run();

  /// The running application; nullptr in tests that run a bare runtime.
  static Application* Current();
  static std::string Version();
  /// Asks the main loop to end after this frame.
  static void Quit();
  /// Opens a link with the desktop's opener, without a shell; only http(s) links are passed on.
  static void OpenURL(const std::string& url);
  /// The persistent data directory, without a trailing separator.
  static std::string PersistentDataPath();

  /// The player's choice of full screen or window: applied to the window at once, or when it opens.
  /// Ignored (false) when the command line chose the window mode.
  bool SetFullscreen(bool fullscreen);
  /// What the window shows now (what it will open with, before it is open).
  bool IsFullscreen() const;
  /// Frames a second the window shows (0: the display's rate), at once or when it opens.
  void SetFrameRate(int per_second);
  int FrameRate() const { return frame_rate_; }

 private:
  void InstallScriptHandlers();
  bool WriteDump(const std::string& path);

  AppOptions options_;
  int frame_rate_ = 0;  // 0: the display's
  std::unique_ptr<Runtime> runtime_;
  ScriptRunner script_;
  std::unique_ptr<FrontEnd> front_end_;  // the window; destroyed after the runtime, whose renderer draws into it
};

}  // namespace engine
