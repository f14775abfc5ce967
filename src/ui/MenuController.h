// Menu and finish-menu actions that buttons call; it sits on the GameManager's object (the manager's
// template carries both) and keeps no state. Everything goes through GameManager's single instance;
// with no manager alive the panel and level operations do nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace sparkroll {

class MenuController : public engine::Component {
 public:
  /// Loads the scene "Menu" directly, without touching the level state.
  void LoadMenu();
  /// GameManager's LoadLevel with a level code.
  void LoadLevel(std::string levelCode);
  /// GameManager's LoadLevel with a level number (scene "Level_<level>").
  void LoadLevel(int32_t level);
  /// Hides the main panel "m_main", shows the world panel "m_worlds" and fills it; "m_levels" keeps
  /// its state.
  void showWorldsMenu();
  /// GameManager's showLevelsMenu for world `worldId`.
  void showLevelsMenu(int32_t worldId);
  /// Quits the application.
  void Exit();

  // The five outside links are deployment settings (DeploymentSettings.h, from the CMake cache); each
  // goes to the platform's link opener and nothing else happens.
  /// The store-rating link.
  void OpenUpvote();
  /// The chat-server link.
  void OpenDiscardApp();
  /// The messenger-channel link.
  void OpenTelegram();
  /// The video-channel link.
  void OpenYoutube();
  /// The microblog link.
  void OpenTwitter();
};

}  // namespace sparkroll
