// The SDL window front end: a window whose renderer draws every frame, SDL's events fed to the
// runtime, and gamepads read through SDL's game-controller database plus the player's own mappings.
#pragma once

#include <memory>
#include <string>

#include "engine/harness/FrontEnd.h"

namespace engine {

/// Opens the window of `app` (its size and fullscreen options) and installs the window renderer into
/// its runtime; nullptr and a reason in `error` when there is no display.
std::unique_ptr<FrontEnd> OpenWindowFrontEnd(Application& app, std::string& error);

}  // namespace engine
