// Test double of the ad service: told what to answer and what a show reports, it records what it
// was asked. A show reports at once unless `result` is empty; then Finish reports it later.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdService.h"

namespace engine {

class FakeAdService final : public AdService {
 public:
  /// What IsReady answers once initialised.
  bool ready = true;
  /// What a show reports before Show returns; nothing: the show waits for Finish.
  std::optional<ShowResult> result = ShowResult::kFinished;

  /// What Initialize was given, and how often.
  int initialize_calls = 0;
  std::string game_id;
  bool test_mode = false;
  /// The placements shown, in order.
  std::vector<std::string> shown;

  void Initialize(const std::string& id, bool test) override;
  bool IsInitialized() const override { return initialize_calls > 0; }
  bool IsReady(const std::string& placement_id) const override {
    return IsInitialized() && ready && !placement_id.empty();
  }
  void Show(const std::string& placement_id, ShowOptions options) override;

  /// Reports `with` for the oldest show still waiting; false when none waits.
  bool Finish(ShowResult with);
  /// Sends an error notification to the listeners.
  void RaiseError(const std::string& message) { NotifyError(message); }

 private:
  struct Waiting {
    std::string placement_id;
    ShowOptions options;
  };
  std::vector<Waiting> waiting_;
};

}  // namespace engine
