#include "engine/services/PushService.h"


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
    arrived.swap(queue_);
  }
  for (const auto& event : arrived) {
    if (const auto* token = std::get_if<PushTokenEvent>(&event))
      token_received_.Emit(*this, *token);
    else
      message_received_.Emit(*this, std::get<PushMessageEvent>(event));
  }
}

void LocalPushService::InjectToken(std::string token) { PostToken(std::move(token)); }

void LocalPushService::InjectMessage(std::string from, std::string message_id) {
  PostMessage(std::move(from), std::move(message_id));
}

void FakePushService::SendTokenFromThread(std::string token) {
  std::thread([this, t = std::move(token)]() mutable {
    posting_thread = std::this_thread::get_id();
    PostToken(std::move(t));
  }).join();
}

void FakePushService::SendMessageFromThread(std::string from, std::string message_id) {
  std::thread([this, f = std::move(from), m = std::move(message_id)]() mutable {
    posting_thread = std::this_thread::get_id();
    PostMessage(std::move(f), std::move(m));
  }).join();
}

}  // namespace engine
