/*
 * Translates show results to and from text and fans ad events out to the registered listeners. The
 * Notify methods differ only in the listener method they call; ForEachListener decides who still
 * hears it.
 */
#include "engine/services/AdService.h"

#include <algorithm>

namespace engine {

ShowResult ParseShowResult(std::string_view text) {
  if (text == "finished") return ShowResult::kFinished;
  if (text == "skipped") return ShowResult::kSkipped;
  if (text == "failed") return ShowResult::kFailed;
  // The enum's underlying type is int, so it can hold -1, which ShowResultName renders as
  // "unknown(-1)".
  return static_cast<ShowResult>(-1);
}

std::string ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::kFinished:
      return "finished";
    case ShowResult::kSkipped:
      return "skipped";
    case ShowResult::kFailed:
      return "failed";
  }
  return "unknown(" + std::to_string(static_cast<int>(result)) + ")";
}

void AdService::AddListener(AdListener& listener) {
  // Adding a listener twice changes nothing, so it hears each event once and one removal is
  // enough.
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void AdService::RemoveListener(AdListener& listener) {
  std::erase(listeners_, &listener);
}

template <class Fn>
void AdService::ForEachListener(Fn&& fn) {
  // A listener may add or remove listeners while it is told something.
  const auto listeners = listeners_;
  // The copy keeps the iteration valid. The lookup in the live list skips a listener removed
  // meanwhile, whose pointer may already dangle; one added meanwhile waits for the next event.
  for (AdListener* l : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

void AdService::NotifyReady(const std::string& placement_id) {
  ForEachListener([&](AdListener& l) { l.OnAdReady(placement_id); });
}
void AdService::NotifyError(const std::string& message) {
  ForEachListener([&](AdListener& l) { l.OnAdError(message); });
}
void AdService::NotifyStarted(const std::string& placement_id) {
  ForEachListener([&](AdListener& l) { l.OnAdStarted(placement_id); });
}
void AdService::NotifyFinished(const std::string& placement_id, ShowResult result) {
  ForEachListener([&](AdListener& l) { l.OnAdFinished(placement_id, result); });
}

}  // namespace engine
