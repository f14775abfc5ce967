/*
 * Takes each ad request from Show to its result, with at most one card up at a time. Initialize
 * only marks the service as initialising, and the next DispatchUi makes it ready. Show puts a card
 * up at once or queues the request behind others. The card's end callback, or a DispatchUi that
 * finds the card gone, leads to EndShowing, which reports the result. Queued requests are started
 * from DispatchUi alone.
 */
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
  return state_ == State::kReady && !placement_id.empty();
}

void LocalAdService::Show(const std::string& placement_id, ShowOptions options) {
  if (!IsReady(placement_id)) {
    NotifyError("ads: no ad ready for placement '" + placement_id + "'");
    // A refused show still answers: the callback runs with kFailed before Show returns.
    if (options.result_callback) options.result_callback(ShowResult::kFailed);
    return;
  }
  // The queue counts too: between a card's end and the next DispatchUi none is up, and a new show
  // must not overtake those waiting.
  if (showing_ || !waiting_.empty()) {
    waiting_.emplace_back(placement_id, std::move(options));
    return;
  }
  if (!ShowCard(placement_id, options) && options.result_callback)
    options.result_callback(ShowResult::kFailed);
}

bool LocalAdService::ShowCard(const std::string& placement_id, ShowOptions& options) {
  SceneObject* card = Instantiate(card_template_);
  AdCard* ad = card ? card->GetComponent<AdCard>() : nullptr;
  if (!ad) {
    Destroy(card);
    NotifyError("ads: the ad card '" + card_template_.path + "' could not be shown");
    return false;
  }
  // The callback leaves the options only once the card exists, because on failure the caller still
  // needs it to report kFailed.
  showing_ = Showing{placement_id, std::move(options.result_callback), Ref<SceneObject>(card)};
  ad->SetOnEnd([this](ShowResult result) { EndShowing(result); });
  NotifyStarted(placement_id);
  return true;
}

SceneObject* LocalAdService::Card() const {
  return showing_ ? showing_->card.Get() : nullptr;
}

void LocalAdService::EndShowing(ShowResult result) {
  if (!showing_) {
    Log::Warning("ads: no ad is showing; result " + ShowResultName(result) + " ignored");
    return;
  }
  // The record is taken out and cleared before anything is called, so a callback that asks for
  // another ad does not find this one still showing.
  Showing ended = std::move(*showing_);
  showing_.reset();
  Destroy(ended.card.Get());
  NotifyFinished(ended.placement_id, result);
  if (ended.result_callback) ended.result_callback(result);
  NotifyReady(ended.placement_id);  // the next ad of this placement is loaded
}

void LocalAdService::DispatchUi() {
  if (state_ == State::kInitialising) state_ = State::kReady;
  // Checked before the loop below, so that a show waiting behind a lost card can start in this
  // same turn.
  if (showing_ && !showing_->card) {
    NotifyError("ads: the ad card was closed before the ad ended");
    EndShowing(ShowResult::kFailed);
  }
  // A frame after the card closed, so that a scene load its result asked for has cancelled these.
  while (!showing_ && !waiting_.empty()) {
    auto [placement_id, options] = std::move(waiting_.front());
    waiting_.pop_front();
    if (!ShowCard(placement_id, options) && options.result_callback)
      options.result_callback(ShowResult::kFailed);
  }
}

void LocalAdService::SceneUnloading() {
  if (showing_ || !waiting_.empty())
    Log::Info("ads: the scene of the ad on screen is going; its show is cancelled");
  showing_.reset();  // the card goes with the scene's objects
  waiting_.clear();
}

}  // namespace engine
