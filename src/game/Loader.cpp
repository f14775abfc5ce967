/*
 * Creates the managers that are absent when a scene's Loader is created, one after another. Each
 * call tests the manager's instance just before it, so a manager that is already live is left
 * alone and its template goes unused.
 */
#include "src/game/Loader.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/data/DataManager.h"
#include "src/game/GameManager.h"
#include "src/services/AdsManager.h"
#include "src/services/MusicPlayer.h"
#include "src/services/NotificationManager.h"
#include "src/services/SoundManager.h"
#include "src/ui/UICache.h"

namespace sparkroll {
namespace {

void CreateIfMissing(bool present, const engine::TemplateRef& from, const char* name) {
  if (present) return;
  // A template that is not set costs only its own manager: the error is logged and OnCreate goes
  // on to the next.
  if (!from) {
    engine::Log::Error(std::string("Loader: no template set for ") + name);
    return;
  }
  // The name is set after Instantiate returns, so creation hooks that run inside it do not see it
  // yet.
  if (engine::SceneObject* created = engine::Instantiate(from)) created->SetName(name);
}

}  // namespace

void Loader::OnCreate() {
  CreateIfMissing(static_cast<bool>(GameManager::instance), gameManager, "GameManager");
  CreateIfMissing(static_cast<bool>(AdsManager::instance), adsManager, "AdsManager");
  CreateIfMissing(static_cast<bool>(SoundManager::instance), soundManager, "SoundManager");
  CreateIfMissing(static_cast<bool>(MusicPlayer::instance), musicPlayer, "MusicPlayer");
  CreateIfMissing(static_cast<bool>(DataManager::instance), dataManager, "DataManager");
  CreateIfMissing(static_cast<bool>(UICache::instance), uICache, "UICache");
  CreateIfMissing(static_cast<bool>(NotificationManager::instance), notificationManager,
                  "NotificationManager");
}

}  // namespace sparkroll
