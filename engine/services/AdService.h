// Rewarded video ads, as the game sees an ad network: initialise once with the app's game id, ask
// whether a placement has an ad ready, show it, and get one result per show. Listeners hear about
// readiness, errors, starts and finishes; the outcome of a show travels only through its callback.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeSystem.h"

namespace engine {

/// How a shown ad ended. A service may report a value outside these three (a newer network's);
/// callers must ignore what they do not know.
enum class ShowResult : int { kFailed = 0, kSkipped = 1, kFinished = 2 };

/// "finished", "skipped", "failed"; any other text gives a value outside the three.
ShowResult ParseShowResult(std::string_view text);
/// The text ParseShowResult reads, or "unknown(N)".
std::string ShowResultName(ShowResult result);

struct ShowOptions {
  /// Called once, on the main thread, when the ad ends; possibly before Show returns.
  std::function<void(ShowResult)> result_callback;
};

class AdListener {
 public:
  virtual ~AdListener() = default;
  /// An ad for `placement_id` can be shown now.
  virtual void OnAdReady(const std::string& placement_id) = 0;
  /// The service failed at something; `message` is meant for people.
  virtual void OnAdError(const std::string& message) = 0;
  /// An ad for `placement_id` is on screen.
  virtual void OnAdStarted(const std::string& placement_id) = 0;
  /// The ad ended with `result`; the show's callback hears it too.
  virtual void OnAdFinished(const std::string& placement_id, ShowResult result) = 0;
};

class AdService : public RuntimeSystem {
 public:
  /// Main thread only. A listener must remove itself before it is destroyed.
  void AddListener(AdListener& listener);
  /// Main thread only; a listener removed while being told something hears nothing more.
  void RemoveListener(AdListener& listener);

  /// Starts preparing ads for the app's placements; readiness may come later.
  virtual void Initialize(const std::string& game_id, bool test_mode) = 0;
  /// Initialisation has completed.
  virtual bool IsInitialized() const = 0;
  /// True only when an ad for the placement can be shown now.
  virtual bool IsReady(const std::string& placement_id) const = 0;
  /// Shows an ad; the options' result callback runs exactly once when it ends.
  virtual void Show(const std::string& placement_id, ShowOptions options) = 0;

 protected:
  void NotifyReady(const std::string& placement_id);
  void NotifyError(const std::string& message);
  void NotifyStarted(const std::string& placement_id);
  void NotifyFinished(const std::string& placement_id, ShowResult result);

 private:
  template <class Fn>
  void ForEachListener(Fn&& fn);

  std::vector<AdListener*> listeners_;
};

}  // namespace engine
