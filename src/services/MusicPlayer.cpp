/*
 * Chooses the music anew in every frame from the active scene's name, and lowers it from two
 * sources: the finish menu's visibility, read directly, and a flag that the ad listener methods
 * switch. Those methods only store the flag; OnFrame passes it on.
 */
#include "src/services/MusicPlayer.h"

#include "engine/audio/MusicSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/Services.h"
#include "src/common/SingleInstance.h"
#include "src/data/DataManager.h"
#include "src/ui/UICache.h"

namespace sparkroll {

void MusicPlayer::OnCreate() {
  if (!ClaimSingleInstance(instance, *this)) return;
  ads_ = engine::FindService<engine::AdService>();
  if (ads_) ads_->AddListener(*this);
}

void MusicPlayer::OnDestroy() {
  // Objects go before the runtime's services, so the service is still there.
  if (ads_) ads_->RemoveListener(*this);
  ads_ = nullptr;
}

engine::MusicSystem* MusicPlayer::Music() {
  return engine::World::HasCurrent() ? engine::World::Current().GetSystem<engine::MusicSystem>() : nullptr;
}

const std::string& MusicPlayer::ThemeFor(const std::string& scene) const {
  // The list must not be empty here, since size() - 1 would wrap around. With three themes, the
  // world at index 4 gets min(4, 2), the theme at index 2.
  if (DataManager::instance && !world_themes.empty()) {
    const auto& worlds = DataManager::instance->worlds;
    for (size_t w = 0; w < worlds.size(); ++w)
      for (const DataLevel& level : worlds[w].levels)
        if (level.code == scene) return world_themes[std::min(w, world_themes.size() - 1)];
  }
  return menu_theme;
}

void MusicPlayer::OnFrame() {
  engine::MusicSystem* music = Music();
  if (!music) return;
  // Asked in each frame without remembering the last theme, which relies on a repeated request
  // leaving the music alone.
  music->Request(ThemeFor(engine::SceneManager::ActiveSceneName()));
  const engine::SceneObject* finish_menu = UICache::instance ? UICache::instance->finish_menu.Get() : nullptr;
  music->SetDucked(advert_showing_ || (finish_menu && finish_menu->ActiveInHierarchy()));
}

void MusicPlayer::OnAdStarted(const std::string&) {
  advert_showing_ = true;
}

void MusicPlayer::OnAdFinished(const std::string&, engine::ShowResult) {
  advert_showing_ = false;
}

}  // namespace sparkroll
