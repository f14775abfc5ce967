// Local notifications, as the game sees the phone's: channels to post on, notifications scheduled
// for a time, cancelling, and an event for a notification that arrives while the app runs. That
// event is always delivered on the main thread during a frame, so a handler may load a scene.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/Signal.h"

namespace engine {

/// Importance on the phone's scale.
enum class Importance : int { kNone = 0, kLow = 2, kDefault = 3, kHigh = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  Importance importance = Importance::kDefault;
  bool can_bypass_dnd = false;
  bool can_show_badge = true;
  bool enable_lights = false;
  bool enable_vibration = true;
  int lock_screen_visibility = 0;          // 0: not set
  std::vector<int64_t> vibration_pattern;  // milliseconds, off/on alternating; empty: none

  bool operator==(const NotificationChannel&) const = default;
};

/// What to show and when; everything else is left to the service's defaults.
struct Notification {
  std::string title;
  std::string text;
  Clock::TimePoint fire_time;

  bool operator==(const Notification&) const = default;
};

/// A notification the service holds: scheduled, shown in the tray, or received.
struct PostedNotification {
  int id = 0;
  std::string channel_id;
  Notification notification;

  bool operator==(const PostedNotification&) const = default;
};

class NotificationService : public RuntimeSystem {
 public:
  /// Registering an id again replaces that channel.
  virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
  /// Every registered channel, in order of first registration.
  virtual std::vector<NotificationChannel> GetNotificationChannels() const = 0;
  /// Schedules `notification` on a registered channel; returns its id, or 0 when refused.
  virtual int SendNotification(const Notification& notification, std::string_view channel_id) = 0;
  /// Scheduled and displayed alike.
  virtual void CancelAllNotifications() = 0;
  /// No scheduled notification will fire.
  virtual void CancelAllScheduledNotifications() = 0;
  /// The tray holds none of the app's notifications.
  virtual void CancelAllDisplayedNotifications() = 0;
  /// Scheduled and not yet fired, in order of sending.
  virtual std::vector<PostedNotification> Pending() const = 0;
  /// Fired and still in the tray.
  virtual std::vector<PostedNotification> Displayed() const = 0;

  /// A notification of the app fired while it runs; main thread, during a frame.
  Signal<const PostedNotification&>& NotificationReceived() { return notification_received_; }

 protected:
  Signal<const PostedNotification&> notification_received_;
};

}  // namespace engine
