// The notification service of desktop and headless builds. Channels, scheduled ("pending") and
// shown ("displayed") notifications live in a stored document (notifications.json in the data
// directory), rewritten on every change, so a reminder scheduled when the game was left is still there at the
// next start. A notification that came due while the game was not running starts out displayed, unannounced;
// one that comes due while it runs is announced in the frame's platform-event turn.
// A file that cannot be read (or is larger than any the service writes) is logged and the service
// starts empty (the next change replaces it). A failing write is reported once, until one succeeds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/StoredDocument.h"
#include "engine/services/NotificationService.h"

namespace engine {

class LocalNotificationService final : public NotificationService {
 public:
  static constexpr const char* kFileName = "notifications.json";

  /// Reads what `document` kept (for the game, the file kFileName in the data directory).
  explicit LocalNotificationService(std::unique_ptr<StoredDocument> document);

  void RegisterNotificationChannel(const NotificationChannel& channel) override;
  std::vector<NotificationChannel> GetNotificationChannels() const override { return channels_; }
  int SendNotification(const Notification& notification, std::string_view channel_id) override;
  void CancelAllNotifications() override;
  void CancelAllScheduledNotifications() override;
  void CancelAllDisplayedNotifications() override;
  std::vector<PostedNotification> Pending() const override { return pending_; }
  std::vector<PostedNotification> Displayed() const override { return displayed_; }

  /// Moves the notifications due by engine::Clock::Now() to the tray and announces them.
  void DispatchUi() override;

 private:
  void Load();
  void Save() const;
  /// Moves due notifications from pending to displayed and returns them.
  std::vector<PostedNotification> TakeDue();

  std::unique_ptr<StoredDocument> document_;
  std::vector<NotificationChannel> channels_;
  std::vector<PostedNotification> pending_;  // in order of sending
  std::vector<PostedNotification> displayed_;
  int next_id_ = 1;
  mutable bool write_failing_ = false;  // the last write failed and was reported
};

}  // namespace engine
