/*
 * Carries a rewarded-video request from ShowAds through PlayAd to the ad service, and its outcome
 * through Report to GameManager. The number of scenes loaded so far travels with the request as
 * its stamp, and Report compares it with the current count to tell a timely result from a late
 * one. The listener methods take no part in this path; the one with a body only shows an error
 * text. The service is initialised in the first frame, and a request finds the service anew when
 * it is made.
 */
#include "src/services/AdsManager.h"

#include "DeploymentSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "src/common/SingleInstance.h"
#include "src/game/GameManager.h"

namespace sparkroll {
namespace {

std::optional<std::string> FromDeployment() {
  const std::string id = deployment::kAdsGameId;
  if (id.empty()) return std::nullopt;
  return id;
}

// Created from the deployment's id at the first call; later calls return the same object, so a
// value stored by SetGameIdSetting stays for the managers constructed after it.
std::optional<std::string>& GameIdSettingValue() {
  static std::optional<std::string> value = FromDeployment();
  return value;
}

}  // namespace

// Static, and fed by a lambda that holds no manager pointer, so a result arriving after the
// manager is destroyed ends at the instance check.
void AdsManager::Report(const std::string& placementId, bool approved, int asked_in) {
  if (!GameManager::instance || !instance) return;
  // A request stamped 3 whose level has since been reloaded finds scene_loads_ at 4 and takes the
  // late branch; its reward is paid only if answered_in_ is not already 3.
  if (instance->scene_loads_ != asked_in) {
    // The death it was asked for is gone: no continue and no price. A video watched to the end still
    // pays its reward, once for that death, unless a result already continued it.
    const bool pays = approved && instance->answered_in_ != asked_in;
    instance->answered_in_ = asked_in;
    engine::Log::Info("ads: the result for '" + placementId + "' came after its scene was left; " +
                      (pays ? "reward only" : "ignored"));
    if (pays) GameManager::instance->RewardVideo(placementId);
    return;
  }
  // Recorded before GameManager is told, because its reaction may load a scene, and a further
  // result for this load must find it already answered.
  instance->answered_in_ = asked_in;
  if (approved)
    GameManager::instance->AdsApproved(placementId);
  else
    GameManager::instance->AdsNotApproved(placementId);
}

void AdsManager::SetGameIdSetting(std::optional<std::string> id) {
  if (id && id->empty()) id.reset();
  GameIdSettingValue() = std::move(id);
}

AdsManager::AdsManager() : gameId(GameIdSettingValue()) {}

void AdsManager::OnCreate() {
  if (!ClaimSingleInstance(instance, *this)) return;
  scene_loaded_handle_ = engine::SceneManager::SceneLoaded().Connect(
      [this](const engine::SceneInfo& scene) { OnSceneLoaded(scene); });
}

void AdsManager::OnSceneLoaded(const engine::SceneInfo&) {
  ++scene_loads_;
}

void AdsManager::OnFirstFrame() {
  if (!gameId) return;
  auto* service = engine::FindService<engine::AdService>();
  if (!service) {
    engine::Log::Warning("AdsManager: no ad service is installed; every video request ends as not approved");
    return;
  }
  // Remembered so that OnDestroy leaves the same service it joined. The listener is added before
  // Initialize, so events raised during initialisation reach it.
  listening_to_ = service;
  service->AddListener(*this);
  service->Initialize(*gameId, testMode);
}

void AdsManager::OnDestroy() {
  // Objects go before the runtime's services, so the service is still there.
  if (listening_to_) listening_to_->RemoveListener(*this);
  listening_to_ = nullptr;
  // The handle is still 0 in a duplicate, which left OnCreate before subscribing.
  if (scene_loaded_handle_ != 0 && engine::Runtime::HasCurrent())
    engine::SceneManager::SceneLoaded().Disconnect(scene_loaded_handle_);
}

void AdsManager::ShowAds(std::string placementId) {
  // Read before the ad starts and captured by value; read inside the callback, it would always
  // equal the current count and no result would look late.
  const int asked_in = scene_loads_;
  if (!gameId) {
    Report(placementId, false, asked_in);
    return;
  }
  PlayAd(placementId, [placementId, asked_in](bool approved) { Report(placementId, approved, asked_in); });
}

void AdsManager::PlayAd(const std::string& placementId, Callback<bool> callback) {
  auto* service = engine::FindService<engine::AdService>();
  if (!service || !service->IsReady(placementId)) {
    callback(false);
    return;
  }
  engine::ShowOptions options;
  // The callback is moved into the lambda because the service may report long after PlayAd has
  // returned.
  options.result_callback = [callback = std::move(callback)](engine::ShowResult result) {
    switch (result) {
      case engine::ShowResult::kFinished:
        callback(true);
        return;
      case engine::ShowResult::kSkipped:
      case engine::ShowResult::kFailed:
        callback(false);
        return;
    }
    // A result this game does not know reports nothing.
  };
  service->Show(placementId, std::move(options));
}

void AdsManager::OnAdReady(const std::string&) {}
void AdsManager::OnAdStarted(const std::string&) {}
void AdsManager::OnAdFinished(const std::string&, engine::ShowResult) {}

void AdsManager::OnAdError(const std::string& message) {
  engine::SceneObject* label_object = engine::Find("UI/finish_menu/next/Text");
  if (!label_object) return;
  if (auto* label = label_object->GetComponent<engine::Text>()) label->text = message;
}

void RegisterAdsManager(engine::Registry& registry) {
  registry.Add<AdsManager>("AdsManager").Operation("ShowAds", &AdsManager::ShowAds);
}

}  // namespace sparkroll
