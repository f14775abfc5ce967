/*
 * Keeps notifications in plain vectors and logs each register, send and cancel call in calls
 * before acting on it. Nothing here looks at fire times: a notification becomes displayed only
 * through Receive, which also queues it for DispatchUi to announce.
 */
#include "engine/services/FakeNotificationService.h"

#include <algorithm>

namespace engine {

void FakeNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  calls.push_back("register " + channel.id);
  std::erase_if(channels_, [&](const auto& c) { return c.id == channel.id; });
  channels_.push_back(channel);
}

// Takes an unregistered channel too; ids run 1, 2, 3 and so on.
int FakeNotificationService::SendNotification(const Notification& notification, std::string_view channel_id) {
  calls.push_back("send " + std::string(channel_id));
  pending_.push_back({next_id_, std::string(channel_id), notification});
  return next_id_++;
}

void FakeNotificationService::CancelAllNotifications() {
  calls.push_back("cancel all");
  pending_.clear();
  displayed_.clear();
}

void FakeNotificationService::CancelAllScheduledNotifications() {
  calls.push_back("cancel scheduled");
  pending_.clear();
}

void FakeNotificationService::CancelAllDisplayedNotifications() {
  calls.push_back("cancel displayed");
  displayed_.clear();
}

void FakeNotificationService::Receive(PostedNotification notification) {
  displayed_.push_back(notification);
  arriving_.push_back(std::move(notification));
}

void FakeNotificationService::DispatchUi() {
  // Emptied before emitting, so a handler that calls Receive queues for the next call and leaves
  // this loop alone.
  auto arriving = std::move(arriving_);
  arriving_.clear();
  for (const auto& n : arriving) notification_received_.Emit(n);
}

}  // namespace engine
