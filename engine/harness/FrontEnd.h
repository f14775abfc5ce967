// The window front end and the rendering installation of an application. A windowed run opens an
// SDL window whose renderer draws every frame, and reads gamepads through SDL's game-controller
// database plus the player's own mappings (gamecontrollerdb.txt in the data directory); a headless run
// has no renderer until a screenshot is asked for (`--screenshot`, the script line `screenshot FILE`),
// and then draws only for screenshots.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Application;
class RenderBackend;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  /// Start of a frame, before the script and Runtime::Frame: waits for the frame's turn when the
  /// display does not pace frames, feeds the platform's events to the runtime (input, focus, quit,
  /// resizes) and returns the real time since the previous frame, clamped.
  virtual float BeginFrame() = 0;
  /// Switches the window between full screen (the desktop's size) and a window, at once.
  virtual void SetFullscreen(bool fullscreen) = 0;
  /// What the window shows now.
  virtual bool IsFullscreen() const = 0;
  /// Frames a second to show: 0 follows the display (its vsync, or its refresh rate where presenting
  /// does not wait for it); otherwise frames are spaced 1/`per_second` apart on an absolute clock.
  virtual void SetFrameRate(int per_second) = 0;
};

/// The back ends a run may use. main.cpp picks them; the harness reaches them only through here.
struct BackEnds {
  /// Opens the window of `app` (its size and fullscreen options) and installs the window renderer into
  /// its runtime; nullptr and a reason in `error` when there is no display.
  std::unique_ptr<FrontEnd> (*open_window)(Application& app, std::string& error) = nullptr;
  /// A render back end that draws into memory, for screenshots of runs without a window.
  std::unique_ptr<RenderBackend> (*offscreen)() = nullptr;
};

/// Called by InstallSystems: registers the `screenshot` script verb.
void InstallRenderSystems(Application& app);

}  // namespace engine
