// The race against the level's best run: a translucent ghost ball that rolls the best run's path by the
// attempt's time, and the split label beside the timer, which shows at each checkpoint how far ahead
// (-) or behind (+) of the best run the attempt is, in the one timer format.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "src/game/RunFile.h"

namespace sparkroll {

class GhostRace : public engine::Component {
 public:
  /// How opaque the ghost ball is drawn.
  static constexpr float kGhostAlpha = 0.4f;

  /// The race for `level`, when the ghost setting is on and the level has a best run of this build:
  /// a ghost object in the scene; nullptr otherwise.
  static GhostRace* Start(const std::string& level);
  /// The difference as the split label writes it: a sign, then the one timer format.
  static std::string SplitText(float difference);

  /// The attempt reached its `index`-th new checkpoint (from 0) at `attempt_time`: shows the split.
  void Split(size_t index, float attempt_time);
  /// Follows the best run's path at the attempt's time.
  void OnFrame() override;

 private:
  std::shared_ptr<const RecordedRun> best_;
};

}  // namespace sparkroll
