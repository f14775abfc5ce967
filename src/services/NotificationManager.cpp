/*
 * Ties one reminder to the app's focus and shutdown, and reacts to incoming notifications and push
 * messages. Init finds the two services and subscribes to them; either may be absent, so their
 * uses are guarded. Focus loss and quitting both end in ResetNotifications, which clears before it
 * schedules, so the two in a row still leave a single reminder. OnDestroy undoes the
 * subscriptions.
 */
#include "src/services/NotificationManager.h"

#include <chrono>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Services.h"
#include "src/common/SingleInstance.h"
#include "src/data/DataManager.h"
#include "src/game/GameManager.h"
#include "src/ui/AdmLog.h"
#include "src/ui/MenuController.h"

namespace sparkroll {
namespace {

using namespace std::chrono_literals;

constexpr const char* kReminderTitle = "Hey! Help me back my world.";
constexpr const char* kReminderText = "Try to find secret areas ;) !";

// The level after the last one won, through the menu controller on the game manager's object.
void OpenNextLevel() {
  // Does nothing without a game manager, or when its object carries no MenuController.
  if (!GameManager::instance) return;
  if (auto* menu = GameManager::instance->Owner().GetComponent<MenuController>())
    menu->LoadLevel(NextLevelAfterLastWin().code);
}

}  // namespace

void NotificationManager::OnCreate() {
  if (ClaimSingleInstance(instance, *this)) Init();
}

void NotificationManager::Init() {
  // Starts from a fresh channel, so whatever the field held before does not survive beside the
  // values set below.
  chanel_back_daily = engine::NotificationChannel{};
  chanel_back_daily.id = "back_daily";
  chanel_back_daily.name = "Daily reminder";
  chanel_back_daily.description = "Hey! Help me back my world.";
  chanel_back_daily.importance = engine::Importance::kHigh;
  chanel_back_daily.can_bypass_dnd = false;
  chanel_back_daily.can_show_badge = false;
  chanel_back_daily.enable_lights = false;
  chanel_back_daily.enable_vibration = false;
  chanel_back_daily.lock_screen_visibility = 0;
  chanel_back_daily.vibration_pattern.clear();

  // Null when the service is not installed. The pointers are kept so that OnDestroy disconnects
  // from the same services it connected to.
  notifications_ = engine::FindService<engine::NotificationService>();
  push_ = engine::FindService<engine::PushService>();
  if (notifications_)
    notifications_->RegisterNotificationChannel(chanel_back_daily);
  else
    engine::Log::Warning("NotificationManager: no notification service is installed; no reminders");
  if (push_) {
    // The lambda captures this manager, so the connection must end before the manager does;
    // OnDestroy sees to that.
    message_handle_ = push_->MessageReceived().Connect(
        [this](engine::PushService& sender, const engine::PushMessageEvent& e) {
          OnMessageReceived(sender, e);
        });
  }
  if (notifications_)
    received_handle_ = notifications_->NotificationReceived().Connect(NotificationReceivedHandler());
  AdmLog::Add("Local Notifications Configured");
}

void NotificationManager::OnDestroy() {
  // Objects go before the runtime's services, so both are still there.
  if (push_) push_->MessageReceived().Disconnect(message_handle_);
  // In a duplicate, Init never ran and both pointers are null, so nothing is disconnected.
  if (notifications_) notifications_->NotificationReceived().Disconnect(received_handle_);
  push_ = nullptr;
  notifications_ = nullptr;
}

void NotificationManager::OnFocusChange(bool focus) {
  if (focus) {
    CancelAllNotifications();
    return;
  }
  // Only the pause depends on the game manager; the reminder is scheduled with or without one.
  if (GameManager::instance) GameManager::instance->Pause();
  ResetNotifications();
}

void NotificationManager::OnQuit() {
  ResetNotifications();
}

void NotificationManager::CancelAllNotifications() {
  if (!notifications_) return;
  notifications_->CancelAllNotifications();
  notifications_->CancelAllScheduledNotifications();
}

void NotificationManager::ResetNotifications() {
  CancelAllNotifications();
  if (!notifications_) return;
  // The delay is 24 h less 10 min, counted from this call: leaving at 18:00 sets the reminder for
  // 17:50 the next day. Every further call starts the count again.
  const engine::Notification reminder{kReminderTitle, kReminderText, engine::Clock::Now() + 24h - 10min};
  notifications_->SendNotification(reminder, chanel_back_daily.id);
}

void NotificationManager::OnMessageReceived(engine::PushService&, const engine::PushMessageEvent& e) {
  AdmLog::Add("From: " + e.message.from);
  AdmLog::Add("Message ID: " + e.message.message_id);
}

const std::function<void(const engine::PostedNotification&)>&
NotificationManager::NotificationReceivedHandler() {
  // Captures nothing and finds what it needs when it runs, so one shared object can serve any
  // manager.
  static const std::function<void(const engine::PostedNotification&)> handler =
      [](const engine::PostedNotification& data) {
        // The level is asked for first, then the details are logged, and last the displayed
        // notifications are removed, the one just handled among them.
        OpenNextLevel();
        AdmLog::Add("Notification received : " + std::to_string(data.id) + "\n");
        AdmLog::Add("Notification received: ");
        AdmLog::Add("Title: " + data.notification.title);
        AdmLog::Add("Body: " + data.notification.text);
        AdmLog::Add("Channel: " + data.channel_id);
        if (auto* service = engine::FindService<engine::NotificationService>())
          service->CancelAllDisplayedNotifications();
      };
  return handler;
}

void RegisterNotificationManager(engine::Registry& registry) {
  registry.Add<NotificationManager>("NotificationManager");
}

}  // namespace sparkroll
