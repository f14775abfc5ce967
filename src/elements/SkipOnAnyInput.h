// Lets the player skip the intro: any key, gamepad button, click or tap stops the cutscene player,
// which then reports that it stopped as if it had reached its end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/Timeline.h"

namespace sparkroll {

class SkipOnAnyInput : public engine::Component {
 public:
  /// The cutscene player to stop; the one on this object when not set.
  engine::Ref<engine::Timeline> timeline;

  /// Takes the Timeline of this object when none is set.
  void OnFirstFrame() override;
  /// Stops the cutscene on the first key, button or pointer press of a frame.
  void OnFrame() override;
};

}  // namespace sparkroll
