// Small actions that scene authors bind to buttons: the checkpoint purchase dialog, the continue paid
// with sparks or with a rewarded video, the spark and reset actions on the save, the level menu, and
// the developer screen's tools (its hidden press gesture, opening every level, the diagnostic text).
// Any scene may hold instances; each keeps its own fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sparkroll {

/// A notification channel as the developer screen lists it.
struct DevChannel {
  std::string id;
  std::string name;
};

class UIActions : public engine::Component {
 public:
  /// Tap counter of the developer-screen gesture; falls back towards 0 while physics runs.
  float timer = 0;

  /// Shows the purchase dialog; its "sp_cost" button is pressable from 2 saved sparks on.
  void OpenPayCheckPoint();
  /// Hides the purchase dialog, if the scene has one.
  void ClosePayCheckPoint();
  /// Continue from the checkpoint paying 2 sparks.
  void CheckPointPaySparks();
  /// Continue from the checkpoint after a rewarded video; the ads manager reports to GameManager.
  void CheckPointPayAdvert();
  /// Adds `sparks` (may be negative) to the saved total and writes the save at once.
  void AddSparks(int32_t sparks);
  /// Sets the saved total to `sparks` and writes the save at once.
  void SparksTotalReset(int32_t sparks);
  /// Deletes the save and starts over with a fresh record.
  void ResetAllData();
  /// Loads the scene `name`, with no other step.
  void LoadSceneByName(std::string name);
  /// GameManager's showLevelsMenu for world `world`.
  void showLevelsMenu(int32_t world);

  /// One press of the developer-screen gesture: loads "Dev" once the counter passes `timerTarget`,
  /// that is on the 11th press in quick succession.
  void SecretSceneClick();
  /// Records every catalog level as finished with 0 stars (earlier stars are dropped) and saves.
  void OpenAllLevels();
  /// Fills the developer screen's field "info" and label "log_text" with the diagnostic text.
  void DevLoadInfo();

  /// The info text of the developer screen: sparks, token, then the channels under a heading when
  /// there are any. Pure, so the exact text can be checked without a screen.
  static std::string DevInfoText(int32_t sparks, const std::optional<std::string>& token,
                                 const std::vector<DevChannel>& channels);

  /// Lets the tap counter fall back by the physics step; stands while time is stopped.
  void OnPhysicsTick() override;

 private:
  /// The value the tap counter must exceed.
  float timerTarget = 10;
};

}  // namespace sparkroll
