// The ball's jump counts carried across a checkpoint continue. GameManager owns them as its
// `cp_jumps_max` and `cp_jumps_left` and writes them here whenever it captures or resets its
// checkpoint data; a new ball reads them once, at set-up. 0 means "nothing carried".
#pragma once

namespace sparkroll {

struct CarriedJumps {
  /// Jump capacity to restore; set by GameManager when it captures a checkpoint, 0 after a reset.
  static inline int max = 0;
  /// Jumps left to restore; set by GameManager when it captures a checkpoint, 0 after a reset.
  static inline int left = 0;
};

}  // namespace sparkroll
