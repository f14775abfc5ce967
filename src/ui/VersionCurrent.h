// The version label: "v" and the version string the build was configured with.
#pragma once

#include "engine/core/Component.h"

namespace sparkroll {

class VersionCurrent : public engine::Component {
 public:
  /// Writes the label of its own object once, before its first frame; nothing without a text label.
  void OnFirstFrame() override;
};

}  // namespace sparkroll
