/*
 * Ties recording, ghost race and playback to the stages of an attempt. Begin decides whether the
 * recorder runs, Frame and Checkpoint feed it, and Won closes the run and may store it. The static
 * methods work on the stored file alone, and StartWatching hands its run to RunPlayback. An active
 * playback turns off both recording and ghost, so a replay is never stored as a new run.
 */
#include "src/game/RunKeeper.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Runtime.h"
#include "src/data/LevelRecords.h"
#include "src/game/GhostRace.h"
#include "src/game/RunPlayback.h"

namespace sparkroll {
namespace {

std::string KeptRunPath(const std::string& level) {
  return BestRunPath(engine::App::PersistentDataPath(), level);
}

void CaptureFrame(RunRecorder& recorder, const engine::SceneObject& ball, float attempt_time) {
  recorder.Capture(engine::Runtime::Current().GetInput(), {ball.Position().x, ball.Position().y},
                   attempt_time);
}

}  // namespace

void RunKeeper::Begin(const std::string& scene, bool level, bool continued) {
  if (level && !continued && !RunPlayback::Active()) {
    recorder_.Begin(scene);
    checkpoints_reached_ = 0;
  } else {
    recorder_.Abandon();
  }
}

void RunKeeper::StartRace(const std::string& scene, bool level) {
  ghost_ = level && !RunPlayback::Active() ? GhostRace::Start(scene) : nullptr;
}

void RunKeeper::Frame(const engine::SceneObject* ball, float attempt_time) {
  if (recorder_.Recording() && ball) CaptureFrame(recorder_, *ball, attempt_time);
}

void RunKeeper::Checkpoint(float attempt_time) {
  recorder_.Split(attempt_time);
  // The ghost gets the zero-based index of this checkpoint, so the count goes up only afterwards.
  if (ghost_) ghost_->Split(checkpoints_reached_, attempt_time);
  ++checkpoints_reached_;
}

void RunKeeper::Won(const engine::SceneObject* ball, float attempt_time, int32_t sparks, bool time_record) {
  // The winning frame has to be captured before Finish closes the run, or a replay would end one
  // frame short of the win.
  if (ball) CaptureFrame(recorder_, *ball, attempt_time);
  if (auto run = recorder_.Finish(attempt_time, sparks)) {
    if (time_record || !HasBestRun(run->level)) Keep(std::move(*run));
  }
  RunPlayback::Finished(attempt_time, sparks);
}

bool RunKeeper::HasBestRun(const std::string& level) {
  return engine::Files().Exists(KeptRunPath(level));
}

engine::Result<RecordedRun> RunKeeper::LoadBestRun(const std::string& level) {
  return LoadRunForThisBuild(KeptRunPath(level), engine::Runtime::Current().Options().assets_dir);
}

// Decodes the file and hashes the level's files again, so it costs far more than HasBestRun.
bool RunKeeper::CanWatch(const std::string& level) {
  return HasBestRun(level) && LoadBestRun(level).ok();
}

bool RunKeeper::StartWatching(const std::string& level) {
  auto run = LoadBestRun(level);
  if (!run) {
    engine::Log::Warning(run.error());
    return false;
  }
  RunPlayback::Start(std::move(*run), false);
  return true;
}

void RunKeeper::Keep(RecordedRun run) {
  const LevelRecord* record = LevelRecords::Find(run.level);
  // Only a run whose time equals the stored record is written, so the records must be updated
  // before Won. With a record of 30 s and no run kept, a win in 32 s stores nothing.
  if (!record || record->best_time != run.finish_time) return;
  const std::string path = KeptRunPath(run.level);
  if (const engine::Status written = engine::ReplaceFile(path, EncodeRun(run)); !written)
    engine::Log::Error("the best run of " + run.level + " was not kept: " + written.error());
}

}  // namespace sparkroll
