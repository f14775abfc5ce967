// The browser back end: what the page does for the game that a desktop process does for itself. The page
// drives the frames (one per animation frame, nothing sleeps, no threads), keeps the persistent files in
// the browser's storage, resumes audio on the player's first gesture, opens links in a new tab, and
// turns its life cycle (hidden, shown, closed, resized) into the game's.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::web {

/// What the page reports to the game; every member may be empty.
struct PageEvents {
  std::function<void(bool focused)> focus;  // hidden: false, shown again: true
  std::function<void()> quit;               // the page is being closed or left
  /// The canvas's new size in drawable pixels (CSS size times the device pixel ratio, capped at 2).
  std::function<void(int width, int height)> resized;
};

/// Mounts the browser's storage over `folder` (the folder above the data folder, so that the save beside
/// it is kept too), reads what earlier visits stored, then calls `ready` with whether storage is kept.
/// Without storage (refused, private window) the folder stays in memory and `ready` gets false.
void MountStorage(const std::string& folder, std::function<void(bool kept)> ready);

/// Writes the mounted folder back to the browser's storage; called after every file the game replaces.
/// A sync asked for while one runs is done right after it, so the last write is always stored.
void SyncStorage();

/// Runs `frame` once per animation frame until it returns false. Returns at once: the browser calls back.
void RunFrames(std::function<bool()> frame);

/// Opens an http(s) link in a new tab; any other link is refused with a log line.
void OpenLink(const std::string& url);

/// Installs the page's handlers: the life cycle into `events`, audio resumed and full screen in landscape
/// asked for on the player's gestures, the canvas following the viewport.
void InstallPage(PageEvents events);

/// What `window.sparkroll.command(line)` and `window.sparkroll.dumpTree()` reach: one script line, and the
/// tree dump as JSON text.
void SetHarness(std::function<void(std::string_view line)> command, std::function<std::string()> dump_tree);

}  // namespace engine::web
