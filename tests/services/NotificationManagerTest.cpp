// The reminder kept pending while the player is away, the channel it is posted on, what a received
// reminder and a push message leave in AdmLog, and where a push token goes. The local notification
// service runs for real over the test's data directory, against a pinned clock; the game-flow cases
// play the real scenes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/files/FileDocument.h"
#include "engine/services/FakeNotificationService.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/PushService.h"
#include "scenarios/FlowScenario.h"
#include "src/Register.h"
#include "src/data/DataManager.h"
#include "src/data/SaveCodec.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/services/NotificationManager.h"
#include "src/ui/AdmLog.h"
#include "support/EngineFixture.h"

namespace sparkroll {
namespace {

using namespace std::chrono_literals;
using engine::Clock;

// A whole number of days after the clock's epoch. With the clock pinned here, fire times can be
// compared exactly instead of within a tolerance.
const Clock::TimePoint kStart = Clock::TimePoint(std::chrono::hours(24 * 20000));

// Entries AdmLog gained since `before`, newest first.
std::vector<std::string> EntriesSince(const std::string& before) {
  // AdmLog puts new entries in front, so what was added is a prefix as long as the growth of the
  // text. This holds only while no old entry has been dropped since before was taken, which is why
  // each SetUp clears the log.
  const std::string all = AdmLog::log();
  const std::string added = all.substr(0, all.size() - before.size());
  std::vector<std::string> out;
  for (size_t at = 0; at < added.size();) {
    // Each added entry must end in "\r\n", as the loop ends only by stepping past the last one.
    // "B\r\nA\r\n" gives B (end 1, next 3) and A (end 4, next 6, the size). A lone "\n" inside an
    // entry stays part of it.
    const size_t end = added.find("\r\n", at);
    out.push_back(added.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// One set-up for two services: the local one, which shows what is really pending, and the fake,
// which records its calls and can be handed a notification. A test picks one by the alias it
// names.
template <class Service>
class NotificationManagerTestBase : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    AdmLog::Clear();  // the log keeps only its newest entries: start each test below its bounds
    // Pinned before the runtime and the services exist, so no part of the start sees the real
    // time.
    Clock::Pin(kStart);
    StartRuntime(
        {{"Menu",
          R"({"objects": [{"name": "NotificationManager", "components": [{"type": "NotificationManager"}]}]})"}});
    RegisterGameComponents(rt());
    auto service = MakeService();
    // The runtime takes ownership on the next line, so the raw pointer has to be taken before the
    // move. It is good only as long as the runtime lives.
    notifications = service.get();
    rt().AddSystem(std::move(service));
    auto push_service = std::make_unique<engine::FakePushService>();
    push = push_service.get();
    rt().AddSystem(std::move(push_service));
    // Taken after the services are added and before the scene brings in the manager, so the start
    // test sees the manager's own entries.
    log_before_start = AdmLog::log();
    ASSERT_TRUE(rt().LoadSceneNow("Menu"));
    Frames(1);
  }
  void TearDown() override {
    // The runtime goes first, so its services shut down while the clock is still pinned. The two
    // service pointers must not be used after this.
    runtime_.reset();
    Clock::Pin(std::nullopt);
  }
  std::unique_ptr<Service> MakeService() {
    // Chosen at compile time, since the two services have different constructors and a plain if
    // would have to compile both calls for each type.
    if constexpr (std::is_same_v<Service, engine::LocalNotificationService>)
      return std::make_unique<Service>(
          std::make_unique<engine::FileDocument>(data_.Str(), engine::LocalNotificationService::kFileName));
    else
      return std::make_unique<Service>();
  }

  Service* notifications = nullptr;
  engine::FakePushService* push = nullptr;
  std::string log_before_start;
};

using NotificationManagerTest = NotificationManagerTestBase<engine::LocalNotificationService>;
using NotificationManagerCallsTest = NotificationManagerTestBase<engine::FakeNotificationService>;

TEST_F(NotificationManagerTest, RegistersTheDailyChannelAtStart) {
  engine::NotificationChannel expected;
  expected.id = "back_daily";
  expected.name = "Daily reminder";
  expected.description = "Hey! Help me back my world.";
  expected.importance = engine::Importance::kHigh;
  expected.can_show_badge = false;
  expected.enable_vibration = false;
  // The whole list is compared, so a second channel fails the test as well as a wrong one.
  EXPECT_EQ(notifications->GetNotificationChannels(), (std::vector<engine::NotificationChannel>{expected}));
  EXPECT_EQ(EntriesSince(log_before_start), (std::vector<std::string>{"Local Notifications Configured"}));
  EXPECT_TRUE(notifications->Pending().empty()) << "nothing is pending while the player is here";
}

TEST_F(NotificationManagerTest, LeavingOrQuittingLeavesOneReminderDueTwentyThreeHoursFiftyMinutesLater) {
  struct Case {
    const char* name;
    // Each step is "lost", "gained" or "quit"; any other word would be taken as a loss of focus.
    std::vector<const char*> steps;  // a minute apart
    bool reminder_expected;
  };
  // Quitting comes last because the cases share one runtime, and it is not started again after
  // being asked to quit.
  const Case cases[] = {
      {"focus lost", {"lost"}, true},
      {"focus lost twice", {"lost", "lost"}, true},
      {"focus lost, then gained", {"lost", "gained"}, false},
      {"gained, lost, gained, lost", {"gained", "lost", "gained", "lost"}, true},
      {"quit", {"quit"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Runtime and clock carry over from case to case, so a reminder left by the last one has to go
    // before this one is counted.
    notifications->CancelAllNotifications();
    Clock::TimePoint last_left{};
    for (const char* step : c.steps) {
      // The step in time tells the reminders apart: after "lost, lost" one due 23:50 after the
      // first loss would be 60 seconds early and fail the check below.
      Clock::Advance(60);
      if (std::string(step) == "quit") {
        rt().RequestQuit();
      } else {
        rt().SetFocus(std::string(step) == "gained");
      }
      // Leaving again moves the due time, so the last "lost" or "quit" counts, not the first.
      if (std::string(step) != "gained") last_left = Clock::Now();
      Frames(1);
    }
    const auto pending = notifications->Pending();
    if (!c.reminder_expected) {
      EXPECT_TRUE(pending.empty());
      continue;
    }
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].channel_id, "back_daily");
    EXPECT_EQ(pending[0].notification.title, "Hey! Help me back my world.");
    EXPECT_EQ(pending[0].notification.text, "Try to find secret areas ;) !");
    EXPECT_EQ(pending[0].notification.fire_time - last_left, 23h + 50min);
  }
}

TEST_F(NotificationManagerCallsTest, FocusGainedEmptiesTheTrayAndCancelsBeforeEverySchedule) {
  // Fills the tray, so that finding it empty later means something. The calls are cleared next to
  // leave just those made by the focus change.
  notifications->Receive({9, "back_daily", {"Hey! Help me back my world.", "x", kStart}});
  notifications->calls.clear();
  rt().SetFocus(true);
  EXPECT_EQ(notifications->calls, (std::vector<std::string>{"cancel all", "cancel scheduled"}));
  EXPECT_TRUE(notifications->Displayed().empty());
  notifications->calls.clear();
  // The same two cancels come before the send, and that order is what keeps a second loss of focus
  // from leaving two reminders.
  rt().SetFocus(false);
  EXPECT_EQ(notifications->calls,
            (std::vector<std::string>{"cancel all", "cancel scheduled", "send back_daily"}));
}

TEST_F(NotificationManagerCallsTest, AReceivedReminderLeavesFiveEntriesAndClearsTheTray) {
  notifications->Receive(
      {42, "back_daily", {"Hey! Help me back my world.", "Try to find secret areas ;) !", kStart}});
  // Taken after Receive and before the frame, so an entry written inside Receive itself would be
  // missing from the comparison below.
  const std::string before = AdmLog::log();
  Frames(1);
  // Newest first, so the manager wrote these from the bottom up: the id first, the channel last.
  // The id entry carries its own "\n" besides the line end AdmLog adds.
  EXPECT_EQ(EntriesSince(before),
            (std::vector<std::string>{"Channel: back_daily", "Body: Try to find secret areas ;) !",
                                      "Title: Hey! Help me back my world.",
                                      "Notification received: ", "Notification received : 42\n"}));
  EXPECT_TRUE(notifications->Displayed().empty());
}

TEST_F(NotificationManagerTest, APushMessageLeavesTwoEntriesAndNothingElse) {
  const DataSave save_before = SaveSystem::dataSave;
  const auto pending_before = notifications->Pending();
  const std::string before = AdmLog::log();
  push->SendMessageFromThread("news-sender", "0:1234%abcd");
  EXPECT_EQ(AdmLog::log(), before) << "written on the main thread, with the next frame";
  Frames(1);
  // Newest first again: the sender is logged before the message id.
  EXPECT_EQ(EntriesSince(before), (std::vector<std::string>{"Message ID: 0:1234%abcd", "From: news-sender"}));
  EXPECT_EQ(SaveSystem::dataSave, save_before);
  EXPECT_EQ(notifications->Pending(), pending_before);
}

// Plays the game's scenes with the local notification service, so that a reminder can be followed
// from the loss of focus to the level it opens.
class ReminderFlow : public testing_support::FlowScenario {
 protected:
  void SetUp() override {
    FlowScenario::SetUp();
    AdmLog::Clear();  // the log keeps only its newest entries: start each test below its bounds
    Clock::Pin(kStart);
    // The levels a reminder may open stand in for their scenes; they are taken from the catalog.
    AddSceneCopy(first_level, "Level_Test");
    // Index 3 is the level that follows the last win at index 2 in the reminder cases below.
    AddSceneCopy(first_world[3].code, "Level_Test");
  }
  void TearDown() override {
    FlowScenario::TearDown();
    Clock::Pin(std::nullopt);
  }
  void InstallServices(engine::Runtime& runtime) override {
    auto service = std::make_unique<engine::LocalNotificationService>(
        std::make_unique<engine::FileDocument>(DataDir(), engine::LocalNotificationService::kFileName));
    // Each call replaces both pointers, so they refer to the services of the runtime set up last.
    notifications = service.get();
    runtime.AddSystem(std::move(service));
    auto push_service = std::make_unique<engine::FakePushService>();
    push = push_service.get();
    runtime.AddSystem(std::move(push_service));
  }

  engine::LocalNotificationService* notifications = nullptr;
  engine::FakePushService* push = nullptr;
  // Must stay declared above the next two members: they are initialised from it in this order, and
  // first_world is a reference into it.
  const sparkroll::DataManager catalog;
  const std::vector<sparkroll::DataLevel>& first_world = catalog.worlds.at(0).levels;
  const std::string first_level = first_world.at(0).code;
};

TEST_F(ReminderFlow, LeavingALevelPausesItAndLeavingTheMenuPausesNothing) {
  for (const std::string& scene : {first_level, std::string("Menu")}) {
    SCOPED_TRACE(scene);
    Launch(scene);
    Frames(2);
    // No frame runs before the dump, so the pause and the reminder must both be done within
    // SetFocus itself.
    rt().SetFocus(false);
    const auto dump = Dump();
    const bool in_level = scene != "Menu";
    EXPECT_EQ(dump["time_scale"], in_level ? 0.0 : 1.0);
    // Comparing with true first gives a plain bool, so in the menu scene whatever is not true
    // counts as not shown.
    EXPECT_EQ(Entry(dump, "scaffold/UI/finish_menu/back")["active_in_hierarchy"] == true, in_level)
        << "the pause menu";
    const auto pending = notifications->Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].notification.fire_time, Clock::Now() + 23h + 50min);
    rt().SetFocus(true);
    EXPECT_TRUE(notifications->Pending().empty());
  }
}

TEST_F(ReminderFlow, AReceivedReminderOpensTheLevelAfterTheLastWinAndLeavesFiveEntries) {
  struct Case {
    std::optional<std::string> last_win;
    std::string opens;
  };
  // No win opens the first level, a win at index 2 opens index 3, and a win in the last level of
  // the last world wraps round to the first.
  const Case cases[] = {{std::nullopt, first_level},
                        {first_world.at(2).code, first_world.at(3).code},
                        {catalog.worlds.back().levels.back().code, first_level}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last_win.value_or("no level won"));
    Launch("Menu");
    Frames(2);
    SaveSystem::dataSave.lastWinLevelCode = c.last_win;
    rt().SetFocus(false);
    ASSERT_EQ(notifications->Pending().size(), 1u);
    // Read while the reminder is still pending; the log entry checked below has to carry this same
    // id.
    const int id = notifications->Pending()[0].id;
    // 1,430 minutes, or 85,800 seconds: exactly the delay, so the reminder is due now and not a
    // second earlier. Focus is not given back first, as that would cancel it.
    Clock::Advance((23 * 60 + 50) * 60);
    const std::string before = AdmLog::log();
    Frames(2);
    EXPECT_EQ(Dump()["scene"], c.opens);
    const auto entries = EntriesSince(before);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.back(), "Notification received : " + std::to_string(id) + "\n");
    EXPECT_EQ(entries.front(), "Channel: back_daily");
    EXPECT_TRUE(notifications->Displayed().empty()) << "the tray is cleared";
  }
}

TEST_F(ReminderFlow, APushTokenReachesTheSaveFileOnlyWithTheNextSave) {
  Launch("Menu");
  Frames(2);
  push->SendTokenFromThread("device-token-1");
  EXPECT_FALSE(SaveSystem::dataSave.tokenFirebase) << "nothing runs on the posting thread";
  Frames(1);
  EXPECT_EQ(SaveSystem::dataSave.tokenFirebase, "device-token-1");
  // The token is in memory by now, but taking it does not write the save; SaveData does.
  EXPECT_FALSE(SavedFile().tokenFirebase);
  ASSERT_TRUE(SaveSystem::SaveData());
  EXPECT_EQ(SavedFile().tokenFirebase, "device-token-1");

  // A token far beyond any real one could make a save too large to read back: it is refused.
  engine::Log::Clear();
  // One byte over the limit is refused and the earlier token stays; exactly the limit, further
  // down, is taken.
  push->SendTokenFromThread(std::string(kMaxTokenBytes + 1, 't'));
  Frames(1);
  EXPECT_EQ(SaveSystem::dataSave.tokenFirebase, "device-token-1");
  EXPECT_TRUE(
      engine::Log::Contains("Push token of " + std::to_string(kMaxTokenBytes + 1) + " bytes refused"));
  push->SendTokenFromThread(std::string(kMaxTokenBytes, 't'));
  Frames(1);
  EXPECT_EQ(SaveSystem::dataSave.tokenFirebase->size(), kMaxTokenBytes) << "the longest allowed is taken";
}

}  // namespace
}  // namespace sparkroll
