// Frame pacing for the window. When presenting does not wait for the display (the software renderer,
// no vsync, or a driver that ignores it: frames come faster than the display's rate), or a frame rate
// below the display's is chosen, frames are paced by sleeping, just before each is presented, until its
// time on an absolute clock (FrameSchedule). In the browser the page's animation frames pace the loop:
// sleeping there would be a busy wait on the page's thread.
#pragma once

#include <cstdint>

#include "engine/platform/sdl/FrameSchedule.h"

namespace engine {

class FramePacer {
 public:
  /// `vsync`: the renderer says presenting waits for the display; `refresh_rate`: the display's in Hz,
  /// 0 when it reports none (60 is assumed).
  FramePacer(bool vsync, int refresh_rate);

  /// As a frame begins. `unshown`: the last frame was not presented, or was presented without waiting
  /// for the display (a minimised window); unless it waited for its turn before presenting, it waits
  /// here. Returns the seconds since the last frame began, a stall clamped.
  float BeginFrame(bool unshown);
  /// Just before a frame is presented: a paced frame sleeps until its turn.
  void BeforePresent();
  /// Frames a second from now on; 0 for the display's rate.
  void SetFrameRate(int per_second);

 private:
  // Seconds between frames: the chosen rate's, or the display's.
  double FramePeriod() const;
  // Whether frames are spaced by sleeping: presenting does not wait for the display, or the chosen
  // rate is below the display's. Never in the browser, whose animation frames pace the page.
  bool Paced() const;
  // Sleeps until this frame is due; a late frame's lost time is taken up by the fixed physics step in
  // its stride.
  void WaitForTurn();

  bool pace_by_sleep_;
  double refresh_period_;  // the display's, or 60 Hz when it reports none
  int frame_rate_ = 0;     // 0: the display's
  bool first_frame_ = true;
  uint64_t last_ = 0;  // the performance counter as the last frame began
  int probed_ = 0;
  double probe_time_ = 0;
  FrameSchedule schedule_;
  bool waited_ = false;  // the frame under way waited for its turn before presenting
};

}  // namespace engine
