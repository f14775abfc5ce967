// A level played by the autopilot in a headless application at 1280×720 with the software renderer:
// how long the run takes to the win, how it jumps and lands, what a drawn frame costs and how long a
// reload takes (in processor time of the thread that plays it).
#pragma once

#include <string>
#include <vector>

namespace levelcheck {

struct PlayReport {
  bool won = false;
  double seconds = 0;               // the level timer at the win
  int jumps = 0;                    // jumps made, air jumps included
  int deaths = 0;                   // should stay 0 on a straight run
  double narrowest_landing = 0;     // units: the shortest stretch of ground a landing of the run met
  double longest_gap = 0;           // units: the widest horizontal distance covered in one flight
  double median_frame_ms = 0;       // one drawn frame, logic and physics included
  double reload_ms = 0;             // the fastest of a few loads after the first, art included
  std::vector<std::string> faults;  // where the run died, and the sparks it left behind at the win
};

/// Plays `scene` from a fresh start for at most `limit_seconds` of game time.
PlayReport PlayLevel(const std::string& scene, double limit_seconds);

}  // namespace levelcheck
