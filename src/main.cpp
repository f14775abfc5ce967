// Sparkroll: the command line, then the engine's application with the game's components and the
// player's settings, on the desktop or in the browser's page.
#include <cstdio>
#include <cstdlib>  // defines __GLIBC__ where it applies
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "DeploymentSettings.h"
#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "engine/harness/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/platform/sdl/SdlFrontEnd.h"
#ifdef __EMSCRIPTEN__
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/platform/web/StoredFiles.h"
#include "engine/platform/web/WebPage.h"
#else
#include "engine/platform/sdl/DesktopLinks.h"
#endif
#include "engine/runtime/Runtime.h"
#include "src/Register.h"
#include "src/game/RunFile.h"
#include "src/game/RunPlayback.h"
#include "src/settings/SettingsStore.h"

namespace {

engine::GameDescription Description() {
  engine::GameDescription game;
  game.name = "sparkroll";
  game.title = "Sparkroll";
  game.icon = "sprites/icon/sparkroll";
  game.assets_variable = "SPARKROLL_ASSETS";
  game.font_variable = "SPARKROLL_FONT";
  game.usage =
      "usage: sparkroll [--scene NAME] [--data-dir DIR] [--assets DIR] [--windowed | --fullscreen] [--size "
      "WxH]\n"
      "                 [--headless] [--frames N] [--frame-dt S] [--script FILE] [--autopilot]\n"
      "                 [--screenshot FILE] [--dump-tree FILE] [--replay FILE] [--watch]\n"
      "                 [--verbose | --quiet] [--version] [--help]\n"
      "\n"
      "  --scene NAME        start in this scene instead of the first of the build list\n"
      "  --data-dir DIR      the data directory (default ~/.local/share/sparkroll/files); the save\n"
      "                      lies beside it as DIRdata.vqx, records, notifications and analytics\n"
      "                      inside it, and with this option the settings too (default\n"
      "                      ~/.config/sparkroll/settings.json)\n"
      "  --assets DIR        the assets folder (scenes, templates, levels, art)\n"
      "  --windowed          a resizable window (the default)\n"
      "  --fullscreen        fill the screen\n"
      "  --size WxH          window size in pixels (default 1280x720)\n"
      "  --headless          no window: fixed frame time, as fast as the machine allows\n"
      "  --frames N          stop after N frames\n"
      "  --frame-dt S        headless frame time in seconds (default 1/60)\n"
      "  --script FILE       timed input events, one a line\n"
      "  --autopilot         drive the ball along the level's waypoints\n"
      "  --screenshot FILE   write a PNG of the last frame\n"
      "  --dump-tree FILE    write the scene tree as JSON after the last frame\n"
      "  --verbose           also print the details (library messages, analytics events)\n"
      "  --quiet             print only warnings and errors\n"
      "  --replay FILE       play a recorded run (a level's best run is best-LEVEL.run in the data folder)\n"
      "  --watch             reload the level when its map or scene file changes (for level designers)\n";
  return game;
}

// The game's parts on top of the engine's, and the player's settings (read before the window opens, so
// that it opens full screen when asked to).
void Prepare(engine::Application& app, bool settings_in_data_dir) {
  sparkroll::RegisterGameComponents(app.GetRuntime());
  // While a ball rolls and time runs, the navigation keys steer it, not the menus.
  app.GetRuntime().GetInput().SetWorldOwnsKeys([] { return engine::Find("Player") != nullptr; });
  if (settings_in_data_dir)
    sparkroll::SettingsStore::Start(app.Options().data_dir);
  else
    sparkroll::SettingsStore::Start(engine::ConfigFolder("sparkroll"), app.Options().data_dir);
}

const engine::BackEnds kBackEnds{engine::OpenWindowFrontEnd, engine::CreateSurfaceBackend};

}  // namespace

#ifdef __EMSCRIPTEN__
// In the page, main returns to the browser before the first frame: the application lives on in
// statics, its frames driven by the page's animation frames. The stored files are read first.
int main(int argc, char** argv) {
  auto command_line = engine::Application::ParseCommandLine(argc, argv, Description(), deployment::kVersion);
  if (!command_line.options) return command_line.exit_code;
  sparkroll::SetCodeVersion(deployment::kVersion);  // recorded runs name the build they came from
  static engine::AppOptions options = *command_line.options;
  if (options.assets_dir.empty()) options.assets_dir = "/assets";  // the packaged files
  if (options.data_dir.empty()) options.data_dir = engine::DataFolder(options.game.name + "/files");
  static engine::web::StoredFileSystem stored_files;
  engine::SetFileSystem(&stored_files);
  engine::App::SetLinkOpener([](const std::string& url) {
    engine::web::OpenLink(url);
    return true;
  });
  // The folder above the data folder: the save sits beside it.
  engine::web::MountStorage(std::filesystem::path(options.data_dir).parent_path().string(), [](bool) {
    static engine::Application app(options, kBackEnds);
    Prepare(app, true);  // the settings beside the data, in the stored folder
    if (int status = 0; !app.Start(status)) return;
    engine::web::InstallPage({[](bool focused) { app.GetRuntime().SetFocus(focused); },
                              [] {
                                app.GetRuntime().RequestQuit();
                                engine::web::SyncStorage();
                              }});
    // The page's tests drive the game through window.sparkroll.
    engine::web::SetHarness(
        options.game.name,
        [](std::string_view line) {
          if (std::string error; !app.RunCommand(line, error))
            engine::Log::Error("sparkroll.command: " + error);
        },
        [] { return app.DumpTreeText(); });
    engine::web::RunFrames([] { return app.Frame(); }, [] { return app.FrameRate(); });
  });
  return 0;
}
#else
int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Pictures (a background is 3.7 MB at 1280×720) get their own mappings, given back when freed.
  // glibc would otherwise raise this threshold after the first such free and keep later ones in
  // the heap, where a tour of the worlds left 10 MB resident that nothing used.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  auto command_line = engine::Application::ParseCommandLine(argc, argv, Description(), deployment::kVersion);
  if (!command_line.options) return command_line.exit_code;
  sparkroll::SetCodeVersion(deployment::kVersion);  // recorded runs name the build they came from
  engine::AppOptions& options = *command_line.options;
  std::optional<sparkroll::RecordedRun> replay;
  if (!options.replay.empty()) {
    auto run = sparkroll::LoadRunForThisBuild(options.replay, engine::Application::AssetsDirectory(options));
    if (!run) {
      std::fprintf(stderr, "sparkroll: %s\n", run.error().c_str());
      return 2;
    }
    options.scene = run->level;
    replay = std::move(*run);
  }
  // A data directory named on the command line keeps the settings too, so tests and headless runs
  // never read or change the player's own.
  const bool own_data_dir = !options.data_dir.empty();
  engine::App::SetLinkOpener(engine::OpenWithDesktop);
  engine::Application app(options, kBackEnds);
  Prepare(app, own_data_dir);
  if (replay) sparkroll::RunPlayback::Start(std::move(*replay), true);
  return app.Run();
}
#endif
