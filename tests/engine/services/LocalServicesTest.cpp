// The local outside services: the ad card's endings, the notification file and its due deliveries,
// and push events posted from another thread reaching the main thread only with the next frame.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/files/FileDocument.h"
#include "engine/files/FileSystem.h"
#include "engine/harness/Script.h"
#include "engine/harness/ScriptVerbs.h"
#include "engine/runtime/TreeDump.h"
#include "engine/services/AdCard.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/PushService.h"
#include "engine/services/Services.h"
#include "support/Deadline.h"
#include "support/EngineFixture.h"
#include "support/FaultFileSystem.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// The text must hold exactly one script line. A parse error fails the test with the parser's
// message, and a default ScriptLine is returned so the caller can carry on.
ScriptLine Line(const std::string& text) {
  std::string error;
  auto lines = ParseScript(text, error);
  EXPECT_TRUE(lines && lines->size() == 1) << error;
  return lines ? lines->front() : ScriptLine{};
}

// Turns each callback into a line of text in one vector, so a test can check the order of
// different kinds of ad event with a plain comparison.
class RecordingListener : public AdListener {
 public:
  std::vector<std::string> heard;
  void OnAdReady(const std::string& p) override { heard.push_back("ready " + p); }
  void OnAdError(const std::string& m) override { heard.push_back("error " + m); }
  void OnAdStarted(const std::string& p) override { heard.push_back("started " + p); }
  void OnAdFinished(const std::string& p, ShowResult r) override {
    heard.push_back("finished " + p + " " + ShowResultName(r));
  }
};

class LocalAdServiceTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    // The card template gives the countdown 5 seconds. The 4.9 seconds in the table of endings
    // below depend on this number, so change both together.
    WriteTemplate("services/ad_card",
                  R"({"name": "AdCard", "components": [{"type": "AdCard", "seconds": 5}]})");
    // Two empty scenes let a test either load the same scene again or go to another one.
    StartRuntime({{"Level", R"({"objects": []})"}, {"Other", R"({"objects": []})"}});
    ASSERT_TRUE(rt().LoadSceneNow("Level"));
    auto owned = std::make_unique<LocalAdService>();
    // The raw pointer is taken before ownership moves into the runtime. It stays valid while the
    // runtime keeps the service.
    ads = owned.get();
    rt().AddSystem(std::move(owned));
    ads->AddListener(listener);
  }
  // Shows "P" and collects the results the callback receives.
  void ShowP() {
    // Results are appended, not overwritten, so a callback that ran twice would show up as two
    // entries.
    ads->Show("P", ShowOptions{[this](ShowResult r) { results.push_back(r); }});
  }

  // Counts cards in the dumped scene tree instead of asking the service, so a card that the
  // service has let go of but that still stands in the scene is counted too.
  int Cards() {
    const nlohmann::json dump = DumpTree(rt());
    int count = 0;
    for (const auto& object : dump["objects"]) count += object["components"].contains("AdCard");
    return count;
  }

  LocalAdService* ads = nullptr;
  RecordingListener listener;
  std::vector<ShowResult> results;
};

TEST_F(LocalAdServiceTest, ReadyOnlyFromTheFrameAfterInitialisingAndNeverWithoutAGameId) {
  // An empty id is refused with an error to the listener, and the refusal is not final: the second
  // Initialize below, with an id, succeeds.
  ads->Initialize("", false);
  Frames(1);
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"error ads: no game id, the service stays off"}));

  ads->Initialize("1234567", false);
  EXPECT_FALSE(ads->IsReady("P")) << "initialisation completes in the background";
  // Before the service is ready, Show runs the callback inside the call itself, which is why the
  // result is checked without a frame in between.
  ShowP();
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::kFailed}))
      << "a show that cannot play fails at once";
  EXPECT_EQ(ads->Card(), nullptr);
  Frames(1);
  EXPECT_TRUE(ads->IsReady("P"));
  // The service is looked up by its interface, which shows that adding it to the runtime is enough
  // for other code to find it.
  EXPECT_TRUE(FindService<AdService>() == ads);
}

TEST_F(LocalAdServiceTest, EachWayOfEndingReportsItsResultOnceAndTakesTheCardAway) {
  struct Case {
    const char* name;
    // Each ending is a closure run later, so ads->Card() inside it means the card of the current
    // round, not one that existed when the table was built.
    std::function<void()> end;
    // At 60 frames a second 4.9 becomes 294 frames, just short of the card's 300. The countdown
    // case then runs 60 more and passes the end. A 0 means the ending is applied at once.
    float seconds_before_end;  // unscaled seconds the card must survive first
    ShowResult expected;
  };
  const Case cases[] = {
      {"countdown", [this] { Frames(60); }, 4.9f, ShowResult::kFinished},
      {"skip control", [this] { ads->Card()->BroadcastMessage("Skip"); }, 0, ShowResult::kSkipped},
      {"script failed", [this] { RunAdLine(*ads, Line("1 ad result failed")); }, 0, ShowResult::kFailed},
      {"script other", [this] { RunAdLine(*ads, Line("1 ad result shrug")); }, 0,
       static_cast<ShowResult>(-1)},
      {"card destroyed", [this] { Destroy(ads->Card()), Frames(2); }, 0, ShowResult::kFailed},
  };
  ads->Initialize("1234567", true);
  Frames(1);
  // With the scale at 0 scaled time stands still, so the countdown case can end only if the card
  // counts unscaled time. The scale is shared state and is set back to 1 after the loop.
  Time::SetScale(0);  // ads play over the paused finish menu
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are emptied each round, because the checks below compare whole contents and the
    // first and last entries.
    results.clear();
    listener.heard.clear();
    ShowP();
    ASSERT_NE(ads->Card(), nullptr);
    EXPECT_FALSE(ads->Card()->IsPersistent()) << "the card belongs to the scene it was asked in";
    Frames(static_cast<int>(c.seconds_before_end * 60));
    EXPECT_TRUE(results.empty());
    c.end();
    // Comparing with a vector of one entry checks the value and also that the callback ran a
    // single time.
    EXPECT_EQ(results, (std::vector<ShowResult>{c.expected}));
    // The result is reported first; the card object is looked for after one more frame, which
    // gives its removal time to take effect.
    Frames(1);
    EXPECT_EQ(Find("AdCard"), nullptr);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_TRUE(ads->IsReady("P"));
    // This must stop the test when it fails, since the index size() - 2 below needs enough
    // entries. The first and the last two events are fixed, while others may come between them.
    ASSERT_GE(listener.heard.size(), 3u);
    EXPECT_EQ(listener.heard.front(), "started P");
    EXPECT_EQ(listener.heard[listener.heard.size() - 2], "finished P " + ShowResultName(c.expected));
    EXPECT_EQ(listener.heard.back(), "ready P");
  }
  Time::SetScale(1);
  // Emptied so that the search below can match only what this one script line logs.
  Log::Clear();
  RunAdLine(*ads, Line("1 ad result finished"));
  EXPECT_TRUE(Log::Contains("no ad is showing")) << "a result with nothing on screen is only logged";
}

TEST_F(LocalAdServiceTest, ACardGoesWithItsSceneAndAShowAskedForMeanwhileWaitsForIt) {
  ads->Initialize("1234567", false);
  Frames(1);
  // The first round loads the scene that is already current, the second a different one. Both must
  // cancel the card and the show waiting behind it.
  for (const char* next_scene : {"Level", "Other"}) {
    SCOPED_TRACE(next_scene);
    results.clear();
    ShowP();
    ShowP();  // asked for while the first card is up
    Frames(1);
    EXPECT_EQ(Cards(), 1) << "one card at a time";
    ASSERT_TRUE(rt().LoadSceneNow(next_scene));
    // Two frames give the waiting show a chance to put up its card. That none appears proves the
    // scene change dropped it as well.
    Frames(2);
    EXPECT_EQ(Cards(), 0) << "no card over the new scene";
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_TRUE(results.empty()) << "a cancelled show reports nothing";
  }

  // The same two shows again, now without a scene change: closing the first card must let the
  // second show play instead of cancelling it.
  listener.heard.clear();
  ShowP();
  ShowP();
  ads->Card()->BroadcastMessage("Skip");
  // One result so far: the skip ends the show that was on screen and leaves the waiting one
  // untouched.
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::kSkipped}));
  Frames(1);
  ASSERT_NE(ads->Card(), nullptr) << "the waiting show has its card once the first is closed";
  Frames(1);
  EXPECT_EQ(Cards(), 1);
  ads->Card()->BroadcastMessage("Skip");
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::kSkipped, ShowResult::kSkipped}));
}

class LocalNotificationTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    // A fixed instant, 55 * 365 = 20075 days after the clock's zero point. Due times then depend
    // on Clock::Advance and not on how fast the test runs.
    Clock::Pin(Clock::TimePoint(std::chrono::hours(24 * 365 * 55)));
    StartRuntime({{"S", R"({"objects": []})"}});
  }
  // The pin is static state that would outlast the fixture, so it is released here for the tests
  // that follow.
  void TearDown() override { Clock::Pin(std::nullopt); }
  // A fresh service over the fixture's data directory, as at the next start of the game.
  LocalNotificationService* Install() {
    auto owned = std::make_unique<LocalNotificationService>(NotificationFile());
    auto* service = owned.get();
    rt().AddSystem(std::move(owned));
    // Connected after construction, so received holds what is announced from here on. Each Install
    // adds another service that reports into the same vector.
    service->NotificationReceived().Connect([this](const PostedNotification& p) { received.push_back(p); });
    return service;
  }
  // Every call makes a new document over the same path, so two services built from it share
  // nothing but what is on disk.
  std::unique_ptr<StoredDocument> NotificationFile() const {
    return std::make_unique<FileDocument>(data_.Str(), LocalNotificationService::kFileName);
  }
  // Reads the raw file past the service, to check what was really written. A missing file gives an
  // empty string, which is not valid JSON.
  std::string FileText() const {
    std::ifstream in(data_.Path() / "notifications.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::vector<PostedNotification> received;
};

TEST_F(LocalNotificationTest, KeepsChannelsAndNotificationsAcrossStartsAndDeliversDueOnesOnce) {
  auto* service = Install();
  NotificationChannel channel{"daily", "Daily", "Come back", Importance::kHigh, false, false, false,
                              false,   0,       {}};
  service->RegisterNotificationChannel(channel);
  // An id of 0 means refused, so real ids must differ from 0, as checked below for the first one.
  EXPECT_EQ(service->SendNotification({"Hi", "later", Clock::Now() + 1h}, "nope"), 0) << "no such channel";
  const int first = service->SendNotification({"Hi", "soon", Clock::Now() + 10s}, "daily");
  const int second = service->SendNotification({"Hi", "later", Clock::Now() + 1h}, "daily");
  EXPECT_NE(first, 0);
  EXPECT_NE(first, second);

  // Built while the first service is still alive, which proves that each change is saved when it
  // is made and not at shutdown. Being const and outside the runtime, it also shows that loading
  // needs no frame.
  const LocalNotificationService next_start(NotificationFile());
  EXPECT_EQ(next_start.GetNotificationChannels(), (std::vector<NotificationChannel>{channel}));
  EXPECT_EQ(next_start.Pending(), service->Pending());
  ASSERT_EQ(next_start.Pending().size(), 2u);

  // Nine seconds leave the first notification one second short. The next advance makes 9 + 1 = 10,
  // the moment it is due.
  Clock::Advance(9);
  Frames(1);
  EXPECT_TRUE(received.empty());
  Clock::Advance(1);
  // Three frames instead of one, so that a notification delivered again on a later frame would
  // make the count exceed 1.
  Frames(3);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, first);
  EXPECT_EQ(received[0].notification.text, "soon");
  EXPECT_EQ(received[0].channel_id, "daily");
  EXPECT_EQ(service->Displayed(), received);
  EXPECT_EQ(service->Pending().size(), 1u);

  // Clearing the tray leaves the notification due in an hour pending. CancelAllNotifications
  // removes that one too, and the fresh service below confirms it is gone from the file.
  service->CancelAllDisplayedNotifications();
  EXPECT_TRUE(service->Displayed().empty());
  EXPECT_EQ(service->Pending().size(), 1u);
  service->CancelAllNotifications();
  EXPECT_TRUE(LocalNotificationService(NotificationFile()).Pending().empty());
}

TEST_F(LocalNotificationTest, WhatCameDueWhileTheGameWasAwayIsInTheTrayUnannounced) {
  {
    // This service is not added to the runtime, so no frame ever runs it. The calls alone must put
    // its state in the file before the scope ends.
    LocalNotificationService last_run(NotificationFile());
    last_run.RegisterNotificationChannel(
        {"daily", "Daily", "", Importance::kDefault, false, true, false, true, 0, {}});
    last_run.SendNotification({"Hi", "there", Clock::Now() + 1h}, "daily");
  }
  // Two hours pass for a notification due after one, so it is overdue when the next service loads
  // the file. It goes to Displayed without the event.
  Clock::Advance(2 * 3600);
  auto* service = Install();
  EXPECT_TRUE(service->Pending().empty());
  EXPECT_EQ(service->Displayed().size(), 1u);
  Frames(1);
  EXPECT_TRUE(received.empty());
}

TEST_F(LocalNotificationTest, ABrokenFileIsLoggedAndTheServiceStartsEmpty) {
  // The cases are text that is not JSON, an object where the channel list belongs, a pending entry
  // with a text id, and a top level that is not an object. Each must be refused whole.
  const char* broken[] = {
      "{not json",
      R"({"next_id": 2, "channels": {}, "pending": [], "displayed": []})",
      R"({"next_id": 2, "channels": [], "pending": [{"id": "x"}], "displayed": []})",
      R"([1, 2, 3])",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    data_.Write("notifications.json", text);
    Log::Clear();
    auto* service = Install();
    EXPECT_TRUE(Log::Contains("cannot be read"));
    EXPECT_TRUE(service->GetNotificationChannels().empty());
    EXPECT_TRUE(service->Pending().empty());
    // A refused file must not block saving: registering a channel replaces the broken text with a
    // readable document.
    service->RegisterNotificationChannel(
        {"daily", "Daily", "", Importance::kDefault, false, true, false, true, 0, {}});
    EXPECT_EQ(nlohmann::json::parse(FileText())["channels"][0]["id"], "daily")
        << "the next change rewrites it";
  }
}

TEST_F(LocalNotificationTest, AFileTooLargePipedOrUnwritableCostsNoTimeAndOneLineEach) {
  const std::string entry =
      R"({"id": 1, "channel": "daily", "title": "t", "text": "x", "fire_time_unix_ms": 0})";
  // Repeats a well-formed entry until the text passes 1 << 20 = 1048576 bytes. With the closing
  // brackets added it is still valid JSON, so syntax is not what gets it refused.
  std::string huge = R"({"next_id": 2, "channels": [], "displayed": [], "pending": [)" + entry;
  while (huge.size() <= (1u << 20)) huge += ", " + entry;
  data_.Write("notifications.json", huge + "]}");
  Log::Clear();
  EXPECT_TRUE(Install()->Pending().empty());
  EXPECT_TRUE(Log::Contains("larger than"));

  // mkfifo fails when the path already exists, so the large file has to go first.
  std::filesystem::remove(data_.Path() / "notifications.json");
  ASSERT_EQ(mkfifo((data_.Path() / "notifications.json").c_str(), 0600), 0);
  Log::Clear();
  // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
  // here. The time limit turns such a hang into a failed test.
  EXPECT_TRUE(testing_support::WithinSeconds(10, [&] { return Install()->Pending().empty(); }));
  EXPECT_TRUE(Log::Contains("it is a pipe"));

  // With the pipe removed the service starts from no file at all, so the log lines counted below
  // come from saving alone.
  std::filesystem::remove(data_.Path() / "notifications.json");
  auto* service = Install();
  testing_support::FaultFileSystem failing;
  failing.fail_step = 1;
  SetFileSystem(&failing);
  Log::Clear();
  for (int i = 0; i < 4; ++i) {
    // The step counter goes back to 0 before every save, so the fault strikes each of the four
    // attempts at the same step.
    failing.steps = 0;
    service->RegisterNotificationChannel(
        {"daily", "Daily", "", Importance::kDefault, false, true, false, true, 0, {}});
  }
  // The replacement is a global pointer to a local object, so it must be taken back before that
  // object goes out of scope.
  SetFileSystem(nullptr);
  EXPECT_EQ(Log::Lines().size(), 1u) << "a failing write is said once, until one succeeds";
}

TEST_F(LocalNotificationTest, AChangeIsFlushedAndRenamedIntoPlaceWithItsDirectory) {
  // Installed before the tracing file system is put in, so that loading leaves no entries in the
  // trace.
  auto* service = Install();
  testing_support::FaultFileSystem traced;
  SetFileSystem(&traced);
  service->RegisterNotificationChannel(
      {"daily", "Daily", "", Importance::kDefault, false, true, false, true, 0, {}});
  SetFileSystem(nullptr);
  // The order is what protects the file. The new text is flushed under a temporary name before the
  // rename, so a crash leaves either the old document or the new one whole. The directory is
  // synced last to make the rename itself last.
  EXPECT_EQ(traced.trace,
            (std::vector<std::string>{"create notifications.json.tmp", "write", "sync", "close",
                                      "rename notifications.json.tmp notifications.json", "sync-dir"}));
  EXPECT_EQ(LocalNotificationService(NotificationFile()).GetNotificationChannels().size(), 1u);
}

TEST(PushService, EventsPostedOnAnotherThreadArriveOnTheMainThreadWithTheNextFrameInOrder) {
  testing_support::TempDir assets;
  assets.Write("scenes/build.json", R"({"scenes": []})");
  Log::SetQuiet(true);
  Runtime runtime({assets.Str(), assets.Str()});
  auto owned = std::make_unique<FakePushService>();
  // The reference is taken before the move. Moving the unique_ptr does not move the service, so it
  // still points at the live object afterwards.
  FakePushService& push = *owned;
  runtime.AddSystem(std::move(owned));
  std::vector<std::string> heard;
  // Notes which thread each handler ran on. Neither vector has a lock, which holds up only because
  // the handlers run on the main thread.
  std::vector<std::thread::id> threads;
  push.TokenReceived().Connect([&](PushService& from, const PushTokenEvent& e) {
    EXPECT_EQ(&from, &push);
    heard.push_back("token " + e.token);
    threads.push_back(std::this_thread::get_id());
  });
  push.MessageReceived().Connect([&](PushService&, const PushMessageEvent& e) {
    heard.push_back("message " + e.message.from + " " + e.message.message_id);
    threads.push_back(std::this_thread::get_id());
  });
  push.SendTokenFromThread("t1");
  push.SendMessageFromThread("news", "m7");
  EXPECT_NE(push.posting_thread, std::this_thread::get_id());
  EXPECT_TRUE(heard.empty()) << "nothing runs on the posting thread";
  // The frame is what hands over the queued events: nothing was heard before it, and both arrive
  // after it in the order they were posted.
  runtime.Frame(1.0f / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"token t1", "message news m7"}));
  EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));

  // This service is not in a runtime, so no frame dispatches for it and DispatchUi is called by
  // hand.
  LocalPushService local;
  local.MessageReceived().Connect(
      [&](PushService&, const PushMessageEvent& e) { heard.push_back(e.message.from); });
  // In the script line the word after "message" becomes the sender, which the last check reads
  // back.
  RunPushLine(local, Line("2 push message SENDER ID"));
  local.DispatchUi();
  EXPECT_EQ(heard.back(), "SENDER");
}

}  // namespace
