// The full-screen card the local ad service shows in place of a video: it counts down in unscaled
// time (ads play while the game is paused at time scale 0) and offers a skip control, whose button
// binding in the card's template calls Skip.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/AdService.h"

namespace engine {

class SceneObject;
class Registry;

class AdCard : public Component {
 public:
  /// How long the ad runs, in unscaled seconds.
  float seconds = 5;
  /// The object whose Text shows the whole seconds left.
  Ref<SceneObject> countdown_label;
  /// Shown on the label, with "{}" replaced by the seconds left.
  std::string countdown_format = "Reward in {}";

  /// Starts the countdown at `seconds`.
  void OnCreate() override;
  /// Counts down in unscaled time; at 0 the ad ends as finished.
  void OnFrame() override;
  /// The skip control: ends the ad as skipped.
  void Skip();
  /// Unscaled seconds until the ad counts as watched.
  float Remaining() const { return remaining_; }
  /// Who hears how the ad ended; called at most once. Set by the service that shows the card.
  void SetOnEnd(std::function<void(ShowResult)> on_end) { on_end_ = std::move(on_end); }

 private:
  void End(ShowResult result);
  void ShowRemaining();

  float remaining_ = 0;
  int shown_seconds_ = -1;  // what the label shows now, so that it is written only on change
  std::function<void(ShowResult)> on_end_;
};

/// Registers AdCard with its fields and the Skip operation.
void RegisterAdCard(Registry& registry);

}  // namespace engine
