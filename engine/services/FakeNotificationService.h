// Test double of the notification service: keeps everything in memory, records the calls made on
// it in order, and announces a notification it is handed at the next frame, as the phone would.
#pragma once

#include <string>
#include <vector>

#include "engine/services/NotificationService.h"

namespace engine {

class FakeNotificationService final : public NotificationService {
 public:
  /// Every call, in order: "register back_daily", "send back_daily", "cancel all", "cancel scheduled",
  /// "cancel displayed".
  std::vector<std::string> calls;

  void RegisterNotificationChannel(const NotificationChannel& channel) override;
  std::vector<NotificationChannel> GetNotificationChannels() const override { return channels_; }
  int SendNotification(const Notification& notification, std::string_view channel_id) override;
  void CancelAllNotifications() override;
  void CancelAllScheduledNotifications() override;
  void CancelAllDisplayedNotifications() override;
  std::vector<PostedNotification> Pending() const override { return pending_; }
  std::vector<PostedNotification> Displayed() const override { return displayed_; }

  /// Puts `notification` in the tray and announces it during the next frame.
  void Receive(PostedNotification notification);
  void DispatchUi() override;

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<PostedNotification> pending_, displayed_, arriving_;
  int next_id_ = 1;
};

}  // namespace engine
