/*
 * Turns button presses into calls on the live GameManager, the scene loader or the platform's link
 * opener. Level and panel actions test GameManager::instance first and drop the press when it is
 * null; loading the menu, quitting and the links need no manager.
 */
#include "src/ui/MenuController.h"

#include "DeploymentSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/App.h"
#include "engine/runtime/SceneManager.h"
#include "src/game/GameManager.h"

namespace sparkroll {

void MenuController::LoadMenu() {
  engine::SceneManager::LoadScene("Menu");
}

void MenuController::LoadLevel(std::string levelCode) {
  if (GameManager::instance) GameManager::instance->LoadLevel(std::move(levelCode));
}

void MenuController::LoadLevel(int32_t level) {
  if (GameManager::instance) GameManager::instance->LoadLevel(level);
}

void MenuController::showWorldsMenu() {
  if (!GameManager::instance) return;
  GameManager& manager = *GameManager::instance;
  if (manager.m_main) manager.m_main->SetActive(false);
  if (manager.m_worlds) manager.m_worlds->SetActive(true);
  // Filling comes last because the world list is to be rebuilt after its panel is shown. Either
  // panel may be null, and the fill is still requested.
  manager.FillWorldsMenu();
}

void MenuController::showLevelsMenu(int32_t worldId) {
  if (GameManager::instance) GameManager::instance->showLevelsMenu(worldId);
}

void MenuController::Exit() {
  engine::App::Quit();
}

void MenuController::OpenUpvote() {
  engine::App::OpenURL(deployment::kLinkUpvote);
}
void MenuController::OpenDiscardApp() {
  engine::App::OpenURL(deployment::kLinkDiscord);
}
void MenuController::OpenTelegram() {
  engine::App::OpenURL(deployment::kLinkTelegram);
}
void MenuController::OpenYoutube() {
  engine::App::OpenURL(deployment::kLinkYoutube);
}
void MenuController::OpenTwitter() {
  engine::App::OpenURL(deployment::kLinkTwitter);
}

}  // namespace sparkroll
