// What the game asks of the application that runs it: quitting, outside links, the data directory and
// the window mode. The harness's Application is the host; a bare runtime (a test's) has none.
#pragma once

#include <string>

namespace engine {

class AppHost {
 public:
  virtual ~AppHost() = default;
  /// The player's choice of full screen or window: applied to the window at once, or when it opens.
  /// Ignored (false) when the command line chose the window mode.
  virtual bool SetFullscreen(bool fullscreen) = 0;
  /// What the window shows now (what it will open with, before it is open).
  virtual bool IsFullscreen() const = 0;
  /// A headless run opens no links.
  virtual bool IsHeadless() const = 0;
  /// The run was asked to play itself.
  virtual bool AutopilotRequested() const = 0;
};

namespace App {

/// The running application; nullptr when a bare runtime runs.
AppHost* Host();
/// Called by the application as it starts and ends.
void SetHost(AppHost* host);
/// Asks the main loop to end after this frame.
void Quit();
/// Opens a link with the opener main.cpp set; only http(s) links are passed on, and a headless run
/// opens none.
void OpenURL(const std::string& url);
/// How links open: the desktop's opener, or a new tab of the page.
using LinkOpener = bool (*)(const std::string& url);  // false: it could not (and said why)
/// Sets the opener OpenURL hands links to; without one, links are refused with a log line.
void SetLinkOpener(LinkOpener opener);
/// The persistent data directory, without a trailing separator.
std::string PersistentDataPath();

}  // namespace App
}  // namespace engine
