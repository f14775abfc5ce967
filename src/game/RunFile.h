// A recorded run of a level: every frame's time and input from the level's start to its win, the
// ball's path for a ghost, the times at its checkpoints, and what the run finished with. Runs repeat
// exactly from the same input and frame times, so the file is all a replay needs; it is refused when
// the code or the level's files changed since it was recorded, as it would replay differently.
//
// On disk: a short plain header, then the body compressed with zlib (frames repeat their frame time
// and axis for long stretches, which the format writes once and zlib folds further).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/Input.h"

namespace sparkroll {

/// One frame of input, as the level saw it.
struct RunFrame {
  float dt = 0;    // unscaled frame time, seconds
  float axis = 0;  // "Horizontal" after this frame's input update
  bool jump = false;
  std::vector<engine::PointerEvent> pointers;  // this frame's pointer events (on-screen buttons too)

  bool operator==(const RunFrame&) const = default;
};

/// Where the ball was at an attempt time.
struct PathPoint {
  float time = 0;
  engine::Vec2 at;
};

struct RecordedRun {
  std::string level;              // the level's code (its scene's name)
  std::string identity;           // BuildIdentity at recording
  int32_t width = 0, height = 0;  // the screen the pointers were on
  float finish_time = 0;
  int32_t sparks = 0;
  std::vector<float> splits;  // attempt time at each new checkpoint, in order
  std::vector<RunFrame> frames;
  /// The ball's position after every kGhostStride-th frame while the level's time ran.
  std::vector<PathPoint> path;

  static constexpr int kGhostStride = 4;
};

/// Where the run's ball was at attempt time `time`, between the nearest two points of its path.
engine::Vec2 PathPosition(const std::vector<PathPoint>& path, float time);

/// The file's bytes.
std::vector<uint8_t> EncodeRun(const RecordedRun& run);
/// Reads a file's bytes; `source` names it in errors.
engine::Result<RecordedRun> DecodeRun(std::span<const uint8_t> bytes, const std::string& source);

/// A hash of the game's code version and of the level's scene file and every map or tile set file it
/// names, so that any edit to the level or a new build tells apart runs that would replay differently.
std::string BuildIdentity(const std::string& assets_dir, const std::string& level);
/// The code version that BuildIdentity hashes; main.cpp sets the build's own at start-up.
void SetCodeVersion(const std::string& version);

/// Where the best run of `level` is kept: beside the records in the data directory `directory`.
std::string BestRunPath(const std::string& directory, const std::string& level);
/// Reads and checks a run file against this build: fails with a message naming the file when it cannot
/// be read, is not a run, or was recorded by another build or another version of its level.
engine::Result<RecordedRun> LoadRunForThisBuild(const std::string& path, const std::string& assets_dir);

}  // namespace sparkroll
