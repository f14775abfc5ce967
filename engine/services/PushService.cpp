#include "engine/services/PushService.h"

#include <utility>

namespace engine {

void PushService::PostToken(std::string token) {
  std::lock_guard lock(mutex_);
  queue_.emplace_back(PushTokenEvent{std::move(token)});
}

void PushService::PostMessage(std::string from, std::string message_id) {
  std::lock_guard lock(mutex_);
  queue_.emplace_back(PushMessageEvent{{std::move(from), std::move(message_id)}});
}

void PushService::DispatchUi() {
  std::vector<std::variant<PushTokenEvent, PushMessageEvent>> arrived;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    // Taking the whole queue lets the handlers run without the lock, so one that posts again does
    // not deadlock and its event waits for the next call.
    arrived.swap(queue_);
  }
  for (const auto& event : arrived) {
    if (const auto* token = std::get_if<PushTokenEvent>(&event))
      token_received_.Emit(*this, *token);
    else
      message_received_.Emit(*this, std::get<PushMessageEvent>(event));
  }
}

void LocalPushService::InjectToken(std::string token) {
  PostToken(std::move(token));
}

void LocalPushService::InjectMessage(std::string from, std::string message_id) {
  PostMessage(std::move(from), std::move(message_id));
}

namespace {

// Runs `post` on a thread of its own and waits for it. The page has no threads (they need headers a
// plain static host does not send): there it runs in turn.
template <typename Post>
void OnOtherThread(Post post) {
#ifdef __EMSCRIPTEN__
  post();
#else
  std::thread(std::move(post)).join();
#endif
}

}  // namespace

void FakePushService::SendTokenFromThread(std::string token) {
  OnOtherThread([this, t = std::move(token)]() mutable {
    posting_thread = std::this_thread::get_id();
    PostToken(std::move(t));
  });
}

void FakePushService::SendMessageFromThread(std::string from, std::string message_id) {
  OnOtherThread([this, f = std::move(from), m = std::move(message_id)]() mutable {
    posting_thread = std::this_thread::get_id();
    PostMessage(std::move(f), std::move(m));
  });
}

}  // namespace engine
