// Small actions that scene authors bind to buttons: the checkpoint purchase dialog, the continue paid
// with sparks or with a rewarded video, and the spark and reset actions on the save. Any scene may
// hold instances; each keeps its own fields. The developer-screen gesture comes with the
// developer-screen work.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace sparkroll {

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

  /// Lets the tap counter fall back by the physics step; stands while time is stopped.
  void OnPhysicsTick() override;
};

}  // namespace sparkroll
