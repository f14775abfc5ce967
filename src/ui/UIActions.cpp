/*
 * Runs the button presses of a scene by passing them on to the cached dialog, the game manager,
 * the ads manager or the save. The three managers are reached through shared instances that are
 * checked before use, so a press without one does nothing. UICache::Init must have found the
 * dialog before it can open.
 */
#include "src/ui/UIActions.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/services/AdsManager.h"
#include "src/ui/UICache.h"

namespace sparkroll {

void UIActions::OpenPayCheckPoint() {
  if (!UICache::instance || !UICache::instance->pay_for_check_point) return;
  engine::SceneObject& dialog = *UICache::instance->pay_for_check_point;
  dialog.SetActive(true);
  // Affordability is judged once, at opening: with the price of 2, one saved spark leaves the
  // button disabled and two enable it.
  if (engine::SceneObject* sp_cost = dialog.FindChild("sp_cost"))
    if (auto* button = sp_cost->GetComponent<engine::Button>())
      button->interactable = SaveSystem::dataSave.sparks >= GameManager::kContinuePrice;
}

void UIActions::ClosePayCheckPoint() {
  if (UICache::instance && UICache::instance->pay_for_check_point)
    UICache::instance->pay_for_check_point->SetActive(false);
}

void UIActions::CheckPointPaySparks() {
  if (GameManager::instance) GameManager::instance->LoadLevelCheckPointUsingSparks();
}

void UIActions::CheckPointPayAdvert() {
  if (AdsManager::instance) AdsManager::instance->ShowAds(AdsManager::REPLAY_FROM_LAST_POINT);
}

void UIActions::AddSparks(int32_t sparks) {
  SaveSystem::dataSave.sparks += sparks;
  SaveSystem::SaveData();
}

void UIActions::SparksTotalReset(int32_t sparks) {
  SaveSystem::dataSave.sparks = sparks;
  SaveSystem::SaveData();
}

void UIActions::ResetAllData() {
  SaveSystem::ResetAllData();
}

void UIActions::LoadSceneByName(std::string name) {
  engine::SceneManager::LoadScene(name);
}

void UIActions::OnPhysicsTick() {
  // The test precedes the subtraction, so the last step may end just below 0: 0.01 less 0.02 stays
  // at -0.01.
  if (timer > 0) timer -= engine::Time::Delta();
}

}  // namespace sparkroll
