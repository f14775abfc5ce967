// What the game asks of the application that runs it: quitting, outside links, the data directory and
// the window mode and frame rate. The harness's Application is the host; a bare runtime (a test's) has none.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AppHost {
 public:
  virtual ~AppHost() = default;
  /// The player's choice of full screen or window: applied to the window at once, or when it opens.
  /// Ignored (false) when the command line chose the window mode.
  virtual bool SetFullscreen(bool fullscreen) = 0;
  /// What the window shows now (what it will open with, before it is open).
  virtual bool IsFullscreen() const = 0;
  /// Frames a second the window shows (0: the display's rate), at once or when it opens.
  virtual void SetFrameRate(int per_second) = 0;
  virtual int FrameRate() const = 0;
  /// A headless run opens no links.
  virtual bool IsHeadless() const = 0;
  /// The run was asked to play itself.
  virtual bool AutopilotRequested() const = 0;
  /// Called before each frame with the clock's frame time (or the fixed one); returns the frame time
  /// that frame runs with, after feeding the frame's input. A replay forces its recorded times so.
  using FrameFeed = std::function<float(float clock_dt)>;
  /// Replaces the feed; an empty one gives the clock back.
  virtual void SetFrameFeed(FrameFeed feed) = 0;
  /// The run was asked to reload what a designer edits (--watch).
  virtual bool WatchRequested() const = 0;
  /// Checks `paths` for changes on disk about every quarter second of the run's time and calls `changed`
  /// (between frames) after any of them changed; replaces the earlier watch. No paths: watches nothing.
  virtual void WatchFiles(std::vector<std::string> paths, std::function<void()> changed) = 0;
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
