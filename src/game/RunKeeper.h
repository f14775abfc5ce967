// The attempt's run beside the level flow: it records a fresh attempt from the level's start, races it
// against the level's best run (the ghost and the checkpoint splits), keeps it as the best run when it
// sets the time record, and starts the playback of a kept best run. A continued attempt, a run played
// back and any scene that is no level record nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "src/game/RunRecorder.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

class GhostRace;

class RunKeeper {
 public:
  /// At the start of a scene's preparation: a level scene that is not a continue starts a fresh run.
  void Begin(const std::string& scene, bool level, bool continued);
  /// At the end of a level's preparation, once the scene holds its objects: the ghost of the best run.
  void StartRace(const std::string& scene, bool level);
  /// Every frame: the input and where the ball is after it.
  void Frame(const engine::SceneObject* ball, float attempt_time);
  /// The attempt reached a new checkpoint at `attempt_time`.
  void Checkpoint(float attempt_time);
  /// The win, after the records were offered: the last frame, the best run kept when `time_record`
  /// (or when the level has none yet), and the end of a playback.
  void Won(const engine::SceneObject* ball, float attempt_time, int32_t sparks, bool time_record);

  /// The data folder keeps a best run of `level`, of whichever build.
  static bool HasBestRun(const std::string& level);
  /// The best run of `level` from the data folder, checked against this build; why not, when it cannot
  /// be read or this build would replay it differently.
  static engine::Result<RecordedRun> LoadBestRun(const std::string& level);
  /// The level has a best run that this build replays the same.
  static bool CanWatch(const std::string& level);
  /// Arms the playback of the level's best run for the level's next load; false (and a warning) when
  /// it cannot be read.
  static bool StartWatching(const std::string& level);

 private:
  /// Writes `run` as the level's best run when it set the time record (or the level has none kept yet).
  static void Keep(RecordedRun run);

  RunRecorder recorder_;            // the attempt being played, from the level's start
  engine::Ref<GhostRace> ghost_;    // the race against the best run, when there is one
  size_t checkpoints_reached_ = 0;  // new checkpoints of this attempt, across continues
};

}  // namespace sparkroll
