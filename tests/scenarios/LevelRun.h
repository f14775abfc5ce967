// Plays a level with the autopilot in the real executable, headless and without drawing, and reads
// back what the save file holds afterwards.
#pragma once

#include <string>

namespace testing_support {

struct LevelRun {
  int status = -1;            // the executable's exit status
  bool won = false;           // the level is in the save's finished levels
  int stars = 0;              // its stars there
  int sparks = 0;             // the saved spark total after the run (a fresh save starts at 0)
  double won_at = -1;         // level time of the first win of this level (its "level_complete" event), or -1
  bool secret_found = false;  // a "secret_found" event came before that win
  std::string log;            // what the game printed (the levels played on after the win included)
};

/// Runs `level` for at most `seconds` of game time from a fresh save. With `die_once`, the autopilot
/// rolls into a kill zone after the first checkpoint and continues from it. After the win the autopilot
/// plays on into the next level; what is read back concerns `level` alone.
LevelRun PlayLevelWithAutopilot(const std::string& level, double seconds, bool die_once = false);

}  // namespace testing_support
