// Plays a recorded run back: from the first frame of its level on, each frame gets the recorded frame
// time and input (the axis and jump through the input driver, the pointer events as they came), so the
// level plays out exactly as it did. One playback at a time; the game's own recording rests meanwhile.
#pragma once

#include "src/game/RunFile.h"

namespace sparkroll {

class RunPlayback {
 public:
  /// Plays `run` from the next load of its level (the caller loads it). With `quit_at_end` the game
  /// ends once the run has played out (--replay without a window, or with one).
  static void Start(RecordedRun run, bool quit_at_end);
  /// A playback is armed or playing.
  static bool Active();
  /// The win of the level being played back: prints the result and ends the playback.
  static void Finished(float finish_time, int32_t sparks);
  /// Ends the playback and gives the input and the clock back.
  static void Stop();
};

}  // namespace sparkroll
