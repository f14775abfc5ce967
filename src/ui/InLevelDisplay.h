// What a level shows while it is played and when the finish menu opens: the running timer label, the
// sparks bar (one icon per spark of the level, lit as they are collected), the finish menu's summary
// label and its next-level button. The values are GameManager's fields, and its operations of the
// same names call in here; when each part is shown is the level flow's decision.
#pragma once

#include <cstdint>
#include <string>

namespace sparkroll {

class GameManager;

/// The display as one manager's level state fills it; made for each call, holding nothing itself.
class InLevelDisplay {
 public:
  explicit InLevelDisplay(GameManager& manager) : manager_(manager) {}

  /// The one timer text format: [minutes ":"] seconds with three decimals, seconds rounded half to even.
  static std::string TimerText(float time);

  /// Writes the level time into the timer label, when there is one; every frame of a running level,
  /// without allocating while the text stands.
  void ShowTime();
  /// Shows the finish menu's summary label and fills it (level, spark total, level sparks, time).
  void ShowSummary(bool clear);
  /// Counts the scene's sparks into the manager's `totalSparksOnLevel` and rebuilds the bar.
  void BuildSparksBar();
  /// Lights one icon of the sparks bar per spark collected.
  void LightSparksBar();
  /// Offers the level after the last won one on the next button, or the invitation text.
  void OfferNextLevel(bool is_active);

 private:
  GameManager& manager_;
};

}  // namespace sparkroll
