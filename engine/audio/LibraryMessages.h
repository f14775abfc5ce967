// What the libraries under SDL print on their own (SDL's log, ALSA's error lines) goes to the engine log
// at debug level instead of the console: a player sees it with --verbose, a normal start stays quiet.
#pragma once

namespace engine {

/// Routes SDL's log and ALSA's error lines into the engine log. Call before starting an SDL subsystem;
/// later calls do nothing.
void RouteLibraryMessages();

}  // namespace engine
