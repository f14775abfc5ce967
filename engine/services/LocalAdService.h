// The ad service of desktop and headless builds: instead of a video it shows the ad card template
// (a countdown and a skip control) over everything, as an object of the scene it was asked in. A
// card never sits over play: when that scene goes (left or reloaded) the card goes with it and its
// show is cancelled, with no result at all. One card at a time: a show asked for while one is up
// waits for it to close. Initialisation completes on the frame after Initialize, as a network's
// would in the background.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/services/AdService.h"

namespace engine {

class SceneObject;

class LocalAdService final : public AdService {
 public:
  /// The card template shown for every placement.
  static constexpr const char* kCardTemplate = "services/ad_card";

  explicit LocalAdService(TemplateRef card_template = TemplateRef{kCardTemplate});

  void Initialize(const std::string& game_id, bool test_mode) override;
  bool IsInitialized() const override { return state_ == State::kReady; }
  bool IsReady(const std::string& placement_id) const override;
  void Show(const std::string& placement_id, ShowOptions options) override;

  /// Whether an ad card is on screen.
  bool IsShowing() const { return showing_.has_value(); }
  /// The card on screen, or nullptr.
  SceneObject* Card() const;
  /// Ends the ad on screen with `result`, as the network would; a warning when none shows.
  void EndShowing(ShowResult result);

  /// Completes a pending initialisation; a card destroyed by someone else ends its ad as failed; a
  /// waiting show gets its card once none is up.
  void DispatchUi() override;
  /// Cancels the card on screen and the shows waiting for it: they belong to the scene that goes.
  void SceneUnloading() override;

 private:
  enum class State { kOff, kInitialising, kReady };
  struct Showing {
    std::string placement_id;
    std::function<void(ShowResult)> result_callback;
    Ref<SceneObject> card;
  };

  /// Puts up the card for `placement_id`; false (and the options untouched) when it cannot be made.
  bool ShowCard(const std::string& placement_id, ShowOptions& options);

  TemplateRef card_template_;
  State state_ = State::kOff;
  std::optional<Showing> showing_;
  std::deque<std::pair<std::string, ShowOptions>> waiting_;  // asked for while a card was up
};

}  // namespace engine
