// Keeps exactly one reminder pending while the player is away: leaving the app (focus lost) or
// quitting clears the app's notifications and schedules the reminder for 23 h 50 min later;
// coming back clears them again. A reminder that arrives while the game runs opens the level after
// the last one won. Push messages are written to the diagnostic log.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/services/NotificationService.h"
#include "engine/services/PushService.h"

namespace engine {
class Registry;
}

namespace sparkroll {

class NotificationManager : public engine::Component {
 public:
  /// The one live notification manager; empty until the first is created.
  static inline engine::Ref<NotificationManager> instance;

  /// The reminder's channel, "back_daily"; filled by Init.
  engine::NotificationChannel chanel_back_daily;

  /// The single-instance rule; the kept instance runs Init.
  void OnCreate() override;
  /// Gained: clears the app's notifications. Lost: pauses a level, then schedules the reminder.
  void OnFocusChange(bool focus) override;
  /// Schedules the reminder; nothing is saved here.
  void OnQuit() override;
  /// Unsubscribes from both services.
  void OnDestroy() override;

  /// A push message: its sender and id go to AdmLog, nothing else. Main thread (the service queues).
  void OnMessageReceived(engine::PushService& sender, const engine::PushMessageEvent& e);

 private:
  /// Registers the channel, subscribes the two received-handlers, notes it in AdmLog.
  void Init();
  /// Removes the app's notifications, then every scheduled one.
  void CancelAllNotifications();
  /// Clears everything and schedules the one reminder from the local clock now.
  void ResetNotifications();
  /// The notification-received handler: stateless, made once and reused by every Init.
  static const std::function<void(const engine::PostedNotification&)>& NotificationReceivedHandler();

  engine::NotificationService* notifications_ = nullptr;  // absent in a run without the service
  engine::PushService* push_ = nullptr;                   // absent in a run without the service
  engine::Signal<const engine::PostedNotification&>::Handle received_handle_ = 0;
  engine::Signal<engine::PushService&, const engine::PushMessageEvent&>::Handle message_handle_ = 0;
};

/// Registers NotificationManager (no authored fields: Init fills the channel).
void RegisterNotificationManager(engine::Registry& registry);

}  // namespace sparkroll
