// The music, beside the sound manager (which keeps to its eight effects). One instance lives for the
// whole process (persistent object, made by the Loader). It picks the theme of each scene: a level of
// the catalog plays its world's theme, any other scene the menu's. The runtime's MusicSystem does the
// rest: the same theme again keeps playing (a level's reload never restarts it), another crossfades. The
// music ducks while the finish menu or an advert card shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/AdService.h"

namespace engine {
class MusicSystem;
}

namespace sparkroll {

class MusicPlayer : public engine::Component, public engine::AdListener {
 public:
  /// The kept player; absent until the first one's creation hook, and again once it is destroyed.
  static inline engine::Ref<MusicPlayer> instance;

  /// Played outside the levels of the catalog ("music/menu").
  std::string menu_theme;
  /// One theme per world, in the catalog's order; a world beyond the list plays the last one.
  std::vector<std::string> world_themes;

  /// Single-instance rule; listens for adverts.
  void OnCreate() override;
  void OnDestroy() override;
  /// Asks for the active scene's theme, and ducks while the finish menu or an advert shows.
  void OnFrame() override;

  /// The theme for the scene named `scene`.
  const std::string& ThemeFor(const std::string& scene) const;

  void OnAdReady(const std::string&) override {}
  void OnAdError(const std::string&) override {}
  void OnAdStarted(const std::string& placement_id) override;
  void OnAdFinished(const std::string& placement_id, engine::ShowResult result) override;

 private:
  static engine::MusicSystem* Music();

  engine::AdService* ads_ = nullptr;  // listened to, until this player goes
  bool advert_showing_ = false;
};

}  // namespace sparkroll
