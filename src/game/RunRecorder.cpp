/*
 * Gathers one run in memory while it is played. Begin starts from an empty run and sets the
 * recording flag, without which Capture and Split add nothing and Finish returns nothing. Finish
 * clears that flag, so a run is handed out at most once.
 */
#include "src/game/RunRecorder.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "src/player/GameActions.h"

namespace sparkroll {

void RunRecorder::Begin(const std::string& level) {
  run_ = {};
  run_.level = level;
  run_.identity = BuildIdentity(engine::Runtime::Current().Options().assets_dir, level);
  run_.width = engine::Screen::Width();
  run_.height = engine::Screen::Height();
  // Room for a long run up front, so recording allocates nothing frame by frame.
  run_.frames.reserve(kReservedFrames);
  run_.path.reserve(kReservedFrames / RecordedRun::kGhostStride + 1);
  recording_ = true;
  last_frame_ = engine::Time::FrameCount();  // the frame that loaded the level is not the run's
}

void RunRecorder::Capture(const engine::Input& input, engine::Vec2 ball, float attempt_time) {
  const int64_t frame = engine::Time::FrameCount();
  if (!recording_ || frame == last_frame_) return;
  last_frame_ = frame;
  // The count is taken before this frame is added, so frame 0 gives the first path point. When the
  // attempt time has not moved on, the point is skipped but the frame is still stored, which keeps
  // path times strictly rising.
  const bool time_ran = run_.path.empty() || attempt_time > run_.path.back().time;
  if (time_ran && run_.frames.size() % RecordedRun::kGhostStride == 0)
    run_.path.push_back({attempt_time, ball});
  run_.frames.push_back({engine::Time::UnscaledDelta(), input.GetAxis("Horizontal"),
                         input.GetAction(kActionJump), input.Pointers()});
}

void RunRecorder::Split(float attempt_time) {
  if (recording_) run_.splits.push_back(attempt_time);
}

std::optional<RecordedRun> RunRecorder::Finish(float finish_time, int32_t sparks) {
  if (!recording_) return std::nullopt;
  recording_ = false;
  run_.finish_time = finish_time;
  run_.sparks = sparks;
  // This empties the member without copying the buffers; Begin assigns a fresh run before it is
  // used again.
  return std::move(run_);
}

}  // namespace sparkroll
