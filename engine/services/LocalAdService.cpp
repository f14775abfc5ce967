#include "engine/services/LocalAdService.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/AdCard.h"

namespace engine {

LocalAdService::LocalAdService(TemplateRef card_template) : card_template_(std::move(card_template)) {}

void LocalAdService::Initialize(const std::string& game_id, bool test_mode) {
  if (state_ != State::kOff) return;
  if (game_id.empty()) {
    NotifyError("ads: no game id, the service stays off");
    return;
  }
  state_ = State::kInitialising;
  Log::Info("ads: local service for game id " + game_id + (test_mode ? " (test mode)" : ""));
}

bool LocalAdService::IsReady(const std::string& placement_id) const {
  return state_ == State::kReady && !showing_ && !placement_id.empty();
}

void LocalAdService::Show(const std::string& placement_id, ShowOptions options) {
  auto fail = [&](const std::string& message) {
    NotifyError(message);
    if (options.result_callback) options.result_callback(ShowResult::kFailed);
  };
  if (!IsReady(placement_id)) return fail("ads: no ad ready for placement '" + placement_id + "'");
  SceneObject* card = Instantiate(card_template_);
  AdCard* ad = card ? card->GetComponent<AdCard>() : nullptr;
  if (!ad) {
    Destroy(card);
    return fail("ads: the ad card '" + card_template_.path + "' could not be shown");
  }
  MakePersistent(*card);
  showing_ = Showing{placement_id, std::move(options.result_callback), Ref<SceneObject>(card)};
  ad->SetOnEnd([this](ShowResult result) { EndShowing(result); });
  NotifyStarted(placement_id);
}

SceneObject* LocalAdService::Card() const {
  return showing_ ? showing_->card.Get() : nullptr;
}

void LocalAdService::EndShowing(ShowResult result) {
  if (!showing_) {
    Log::Warning("ads: no ad is showing; result " + ShowResultName(result) + " ignored");
    return;
  }
  Showing ended = std::move(*showing_);
  showing_.reset();
  Destroy(ended.card.Get());
  NotifyFinished(ended.placement_id, result);
  if (ended.result_callback) ended.result_callback(result);
  NotifyReady(ended.placement_id);  // the next ad of this placement is loaded
}

void LocalAdService::DispatchUi() {
  if (state_ == State::kInitialising) state_ = State::kReady;
  if (showing_ && !showing_->card) {
    NotifyError("ads: the ad card was closed before the ad ended");
    EndShowing(ShowResult::kFailed);
  }
}

}  // namespace engine
