// The browser back end: what the page does for the game that a desktop process does for itself. The page
// drives the frames (at most one per animation frame, nothing sleeps, no threads), keeps the persistent files
// in the browser's storage, opens links in a new tab, and turns its life cycle (hidden, shown, closed) into
// the game's. The page's own script (shell/index.html.in) resumes audio and asks for full screen on
// gestures, and caps the pixel ratio SDL sizes the canvas with.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::web {

/// What the page reports to the game; every member may be empty.
struct PageEvents {
  std::function<void(bool focused)> focus;  // hidden: false, shown again: true
  std::function<void()> quit;               // the page is being closed or left
};

/// Mounts the browser's storage over `folder` (the folder above the data folder, so that the save beside
/// it is kept too), reads what earlier visits stored, then calls `ready` with whether storage is kept.
/// Without storage (refused, private window) the folder stays in memory and `ready` gets false.
void MountStorage(const std::string& folder, std::function<void(bool kept)> ready);

/// Writes the mounted folder back to the browser's storage; called after every file the game replaces.
/// A sync asked for while one runs is done right after it, so the last write is always stored.
void SyncStorage();

/// Runs `frame` at the animation frames until it returns false: every one while `frame_rate` gives 0 (the
/// display's rate), otherwise those on that many a second's slots (30 on a 60 Hz display: every other
/// one). Returns at once, before the first frame: the caller returns to the browser and keeps alive what
/// `frame` and `frame_rate` use.
void RunFrames(std::function<bool()> frame, std::function<int()> frame_rate);

/// Opens a link in a new tab. App::OpenURL has already refused anything but http(s).
void OpenLink(const std::string& url);

/// Installs the page's life-cycle handlers, which report to `events`.
void InstallPage(PageEvents events);

/// Installs the page's harness object `window[name]` (the game names it): its `command(line)` runs one
/// script line through `command`, its `dumpTree()` returns `dump_tree`'s JSON text parsed.
void SetHarness(const std::string& name, std::function<void(std::string_view line)> command,
                std::function<std::string()> dump_tree);

}  // namespace engine::web
