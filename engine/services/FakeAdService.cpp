/*
 * Records what it is asked and queues each show until Finish ends the oldest, telling listeners
 * before the show's callback.
 */
#include "engine/services/FakeAdService.h"

namespace engine {

void FakeAdService::Initialize(const std::string& id, bool test) {
  ++initialize_calls;
  game_id = id;
  test_mode = test;
}

void FakeAdService::Show(const std::string& placement_id, ShowOptions options) {
  shown.push_back(placement_id);
  NotifyStarted(placement_id);
  waiting_.push_back({placement_id, std::move(options)});
  if (result) Finish(*result);
}

bool FakeAdService::Finish(ShowResult with) {
  if (waiting_.empty()) return false;
  // Taken off the queue first, so a callback may call Show or Finish without meeting this entry
  // again.
  Waiting w = std::move(waiting_.front());
  waiting_.erase(waiting_.begin());
  NotifyFinished(w.placement_id, with);
  if (w.options.result_callback) w.options.result_callback(with);
  return true;
}

}  // namespace engine
