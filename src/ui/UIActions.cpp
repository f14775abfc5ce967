/*
 * Carries out button actions on the checkpoint dialog, the saved sparks and finished levels, and
 * the developer screen. The dialog comes from UICache, while continues and the level menu are
 * passed to GameManager or AdsManager, each tested for null first. Spark and level changes are
 * made in SaveSystem and then written with SaveData, in that order. SecretSceneClick and
 * OnPhysicsTick share `timer`, one raising it and the other letting it fall.
 */
#include "src/ui/UIActions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/NotificationService.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/data/DataManager.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/services/AdsManager.h"
#include "src/ui/AdmLog.h"
#include "src/ui/UICache.h"

namespace sparkroll {
namespace {

// The channels the notification service has registered, as the developer screen lists them.
std::vector<DevChannel> RegisteredChannels() {
  std::vector<DevChannel> out;
  // Without a notification service the list stays empty, and DevInfoText then leaves out the
  // channel heading.
  if (auto* service = engine::FindService<engine::NotificationService>())
    for (const auto& c : service->GetNotificationChannels()) out.push_back({c.id, c.name});
  return out;
}

}  // namespace

void UIActions::OpenPayCheckPoint() {
  if (!UICache::instance || !UICache::instance->pay_for_check_point) return;
  engine::SceneObject& dialog = *UICache::instance->pay_for_check_point;
  dialog.SetActive(true);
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
  SaveSystem::ChangeSparks(sparks);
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

void UIActions::showLevelsMenu(int32_t world) {
  if (GameManager::instance) GameManager::instance->showLevelsMenu(world);
}

void UIActions::SecretSceneClick() {
  timer += 1;
  // The count must pass the target, not just reach it, and it falls between taps: from 3, half a
  // second of ticks leaves 2.5 and the next tap makes 3.5, so taps a second or more apart do not
  // add up.
  if (timer > timerTarget) engine::SceneManager::LoadScene("Dev");
}

void UIActions::OpenAllLevels() {
  // Without a catalog there is nothing to open, and the stars earned must not be dropped for nothing.
  if (!DataManager::instance) return;
  // Built aside and moved in whole, so earned star counts give way to 0 for every catalog level; a
  // code listed twice is entered once.
  LevelStarsMap all;
  for (const DataWorld& world : DataManager::instance->worlds)
    for (const DataLevel& level : world.levels)
      if (!all.Contains(level.code)) all.Set(level.code, 0);
  SaveSystem::dataSave.levelsFinished = std::move(all);
  SaveSystem::SaveData();
}

std::string UIActions::DevInfoText(int32_t sparks, const std::optional<std::string>& token,
                                   const std::vector<DevChannel>& channels) {
  std::string text =
      "Sparks=" + std::to_string(sparks) + "\r\nFirebase token=" + token.value_or(std::string()) + "\r\n";
  if (!channels.empty()) {
    text += "Notification channels:\r\n";
    for (const DevChannel& channel : channels) text += channel.id + "=>" + channel.name + "\r\n";
  }
  return text;
}

void UIActions::DevLoadInfo() {
  const std::string info =
      DevInfoText(SaveSystem::dataSave.sparks, SaveSystem::dataSave.tokenFirebase, RegisteredChannels());
  // The two targets are looked up independently, so a screen with just one of them still gets its
  // text.
  if (engine::SceneObject* object = engine::Find("info"))
    if (auto* field = object->GetComponent<engine::InputField>()) field->text = info;
  if (engine::SceneObject* object = engine::Find("log_text"))
    if (auto* label = object->GetComponent<engine::Text>())
      label->text = "AdmLog.Add:\r\n" + AdmLog::log() + "\r\n" + info + "\r\n\r\n\r\n";
}

void UIActions::OnPhysicsTick() {
  // The test comes before the subtraction, so the last step may leave the timer slightly below 0,
  // where it stays until the next tap.
  if (timer > 0) timer -= engine::Time::Delta();
}

}  // namespace sparkroll
