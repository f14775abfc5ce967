// On the intro's cutscene player: when the cutscene stops (at its end, or skipped) the first level
// of the catalog is loaded. Registered only while enabled, so a disabled one loads nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/fx/Timeline.h"

namespace sparkroll {

class TimelineFinished : public engine::Component {
 public:
  /// The cutscene player on this object, taken when enabled.
  engine::Ref<engine::Timeline> director;

  /// Takes the Timeline of this object and listens for its stop.
  void OnEnable() override;
  /// Stops listening.
  void OnDisable() override;

 private:
  void OnStopped(engine::Timeline& stopped);

  engine::Signal<engine::Timeline&>::Handle stopped_handle_ = 0;
};

}  // namespace sparkroll
