// Rewarded videos for continuing a level: sets the ad service up once, shows an ad on request and
// tells GameManager whether it was watched to the end, always with the placement it was asked for.
// Without a game id, without a service, or with no ad ready, a request ends at once as not approved.
// A result that arrives after the scene it was asked in has been left (the player went to the menu,
// replayed, or another result already reloaded the level) belonged to a death that is gone: it
// neither continues nor charges, but a video watched to the end still pays its reward, once.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/services/AdService.h"

namespace engine {
class Registry;
struct SceneInfo;
}  // namespace engine

namespace sparkroll {

class AdsManager : public engine::Component, public engine::AdListener {
 public:
  /// Takes one value and returns nothing; `Callback<bool>` says whether the video was watched to the end.
  template <class T>
  using Callback = std::function<void(T)>;

  /// The placement for continuing from the last checkpoint, the only one the game asks for.
  static inline const std::string REPLAY_FROM_LAST_POINT = "ReplayFromLastPoint";
  /// The one live ads manager; empty until the first is created.
  static inline engine::Ref<AdsManager> instance;

  /// The game id that managers constructed from now on take: the deployment's setting unless
  /// changed here (tests, tools). Empty or nothing turns ads off.
  static void SetGameIdSetting(std::optional<std::string> id);

  /// Takes the game id from the setting.
  AdsManager();

  /// The single-instance rule, then the scene-loaded subscription; the service is set up later, in
  /// the first frame.
  void OnCreate() override;
  /// Registers as the service's listener and initialises it, only when there is a game id.
  void OnFirstFrame() override;
  /// Stops listening to the service and to scene loads.
  void OnDestroy() override;

  /// Shows a rewarded video; the outcome reaches GameManager's AdsApproved or AdsNotApproved with
  /// `placementId`, once, possibly before this returns.
  void ShowAds(std::string placementId);

  /// Nothing: outcomes travel through the show's callback.
  void OnAdReady(const std::string& placement_id) override;
  /// Puts the service's message on the finish menu's next-level label, when there is one.
  void OnAdError(const std::string& message) override;
  /// Nothing: outcomes travel through the show's callback.
  void OnAdStarted(const std::string& placement_id) override;
  /// Nothing: outcomes travel through the show's callback.
  void OnAdFinished(const std::string& placement_id, engine::ShowResult result) override;

 private:
  /// The play step: asks whether an ad is ready and shows it; `callback` hears true only for an ad
  /// watched to the end, false for one skipped, failed or not ready, and nothing for a result the
  /// game does not know.
  static void PlayAd(const std::string& placementId, Callback<bool> callback);
  /// Counts the scene loads, so that a request knows whether its scene is still the one on screen.
  void OnSceneLoaded(const engine::SceneInfo& scene);
  /// Tells GameManager the outcome of a request made while `asked_in` scenes had been loaded.
  static void Report(const std::string& placementId, bool approved, int asked_in);

  /// Fixed at construction from the setting; nothing when ads are off.
  const std::optional<std::string> gameId;
  /// Passed to the service at initialisation; nothing sets it.
  bool testMode = false;
  engine::AdService* listening_to_ = nullptr;  // the service this manager is a listener of
  int scene_loads_ = 0;                        // scenes loaded since this manager was created
  int answered_in_ = -1;                       // the scene load whose request was last answered
  engine::Signal<const engine::SceneInfo&>::Handle scene_loaded_handle_ = 0;
};

/// Registers AdsManager with its ShowAds operation.
void RegisterAdsManager(engine::Registry& registry);

}  // namespace sparkroll
