// A menu label that tells the player when progress is not being kept: the save could not be read this
// run (it is left as it was) or the latest save could not be written. Empty while all is well. On a
// Text.
#pragma once

#include "engine/core/Component.h"
#include "src/data/SaveSystem.h"

namespace sparkroll {

class SaveNotice : public engine::Component {
 public:
  /// Writes the notice when the save's trouble changed since the last frame.
  void OnFrame() override;

 private:
  bool shown_once_ = false;
  SaveTrouble shown_ = SaveTrouble::kNone;
};

}  // namespace sparkroll
