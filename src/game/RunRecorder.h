// Records the run being played: every frame's input and time from the level's start, the ball's path
// and the checkpoint times. A continue ends the recording, since a continued run is no best run.
#pragma once

#include <optional>
#include <string>

#include "src/game/RunFile.h"

namespace sparkroll {

class RunRecorder {
 public:
  /// Frames recorded without growing the buffers: three minutes at 60 frames a second.
  static constexpr size_t kReservedFrames = 3 * 60 * 60;

  /// A fresh attempt of `level` starts with the next frame.
  void Begin(const std::string& level);
  /// Nothing of this attempt counts (a continue, another scene, a replay playing).
  void Abandon() { recording_ = false; }
  bool Recording() const { return recording_; }
  /// This frame's input and the ball's position after it at `attempt_time`; later calls in the same
  /// frame change nothing.
  void Capture(const engine::Input& input, engine::Vec2 ball, float attempt_time);
  /// A new checkpoint was reached at `attempt_time`.
  void Split(float attempt_time);
  /// The win: the whole run, once; nothing when no run was being recorded.
  std::optional<RecordedRun> Finish(float finish_time, int32_t sparks);

 private:
  RecordedRun run_;
  bool recording_ = false;
  int64_t last_frame_ = -1;
};

}  // namespace sparkroll
