// Abusive input over the real test level: a hundred taps in one frame, every input source at once,
// focus lost with something held, advert results that come late or twice, the pause button during a
// death and two scene loads in one frame. Each case checks what the game is left with (state fields,
// positions, the saved total and the file, the sounds played, the log), not only that it survived.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/FakeAdService.h"
#include "engine/services/FakeNotificationService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "scenarios/FlowScenario.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/player/PlayerMovement.h"
#include "src/player/ScreenMoveController.h"
#include "src/services/AdsManager.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;
using nlohmann::json;
using sparkroll::AdsManager;
using sparkroll::GameManager;
using sparkroll::SaveSystem;

using namespace testing_support::level_test;

class Abuse : public testing_support::FlowScenario {
 protected:
  void SetUp() override {
    FlowScenario::SetUp();
    AddSceneCopy("Level_01_01", "Level_Test");
    AddSceneCopy("Level_01_02", "Level_Test");
  }
  void TearDown() override {
    FlowScenario::TearDown();
    AdsManager::SetGameIdSetting("4512876");
  }
  void InstallServices(engine::Runtime& runtime) override {
    auto service = std::make_unique<engine::FakeAdService>();
    service->result.reset();  // a show waits for Finish, as a real video takes its time
    ads = service.get();
    runtime.AddSystem(std::move(service));
    auto reminders = std::make_unique<engine::FakeNotificationService>();
    notifications = reminders.get();
    runtime.AddSystem(std::move(reminders));
    // Pointers reach the controls through the UI's turn of the frame, as a player's fingers do.
    runtime.AddSystem(std::make_unique<engine::UiSystem>(runtime));
  }
  void Start() {
    AdsManager::SetGameIdSetting("4512876");
    engine::Screen::Set(1280, 720);
    Launch("Level_01_01");
    Frames(2);
    engine::AudioLog::Clear();
    engine::Log::Clear();
    analytics.events.clear();
  }
  /// Reaches the checkpoint, then dies on the spikes: the finish menu is up with the continue.
  void DieAfterCheckPoint() {
    PutBall(kCheckPoint);
    PutBall(kAboveSpikes, 30);
    ASSERT_EQ(engine::Time::Scale(), 0.0f);
  }

  /// The centre of the UI object at `path`, in screen pixels; it must be active now.
  Vec2 Centre(const std::string& path) {
    engine::SceneObject* object = Object(path);
    return object ? engine::ScreenRectOf(*object).Center() : Vec2{-1, -1};
  }
  void Pointer(int id, PointerPhase phase, Vec2 at) {
    rt().GetInput().QueuePointer(PointerEvent{id, phase, at});
  }
  void Tap(int id, Vec2 at) {
    Pointer(id, PointerPhase::kDown, at);
    Pointer(id, PointerPhase::kUp, at);
  }

  // The ball's parts; without a ball the test stops here (gtest reports the exception).
  template <class T>
  T& OfBall() {
    engine::SceneObject* ball = Object("Player");
    T* part = ball ? ball->GetComponent<T>() : nullptr;
    if (!part) throw std::runtime_error("no active ball");
    return *part;
  }
  sparkroll::PlayerMovement& Ball() { return OfBall<sparkroll::PlayerMovement>(); }
  sparkroll::ScreenMoveController& Touch() { return OfBall<sparkroll::ScreenMoveController>(); }
  engine::Rigidbody2D& Body() { return OfBall<engine::Rigidbody2D>(); }
  engine::Vec3 BallPosition() {
    engine::SceneObject* ball = Object("Player");
    return ball ? ball->Position() : engine::Vec3{-100, -100, 0};
  }
  int Played(const std::string& clip) {
    int count = 0;
    for (const auto& sound : engine::AudioLog::Played()) count += sound.clip == clip;
    return count;
  }
  bool ActiveInHierarchy(const std::string& path) {
    const json entry = Entry(Dump(), path);
    EXPECT_FALSE(entry.is_null()) << path;
    return !entry.is_null() && entry["active_in_hierarchy"].get<bool>();
  }
  size_t LevelStarts() { return analytics.Named("level_start").size(); }

  engine::FakeAdService* ads = nullptr;
  engine::FakeNotificationService* notifications = nullptr;
  size_t starts_before = 0;  // level starts reported before the abuse
};

// A hundred taps, all in one frame, on one control or spread over several, with the outcome of one.
TEST_F(Abuse, AHundredTapsInOneFrameCountAsWhatOneTapWouldDo) {
  struct Case {
    const char* name;
    std::function<void()> before;      // brings the level to where the taps land
    std::vector<std::string> targets;  // tapped in turn; "" is empty screen
    std::function<void()> check;       // after the frame of the taps and one more
  };
  const Case cases[] = {
      {"on the touch areas and the empty screen while playing",
       nullptr,
       {"UI/controls/left", "UI/controls/right", ""},
       [this] {
         EXPECT_FALSE(Touch().left_pressed);
         EXPECT_FALSE(Touch().right_pressed);
         EXPECT_EQ(Ball().jumps_left, 1) << "a tap at a time never holds both, so never jumps";
         EXPECT_FLOAT_EQ(Object("UI/controls/left/Image")->Rotation(), -90) << "arrows back at rest";
         EXPECT_FLOAT_EQ(Object("UI/controls/right/Image")->Rotation(), 90);
         EXPECT_EQ(engine::Time::Scale(), 1.0f);
       }},
      {"on the pause button",
       nullptr,
       {"UI/controls/pause"},
       [this] {
         EXPECT_EQ(engine::Time::Scale(), 0.0f);
         EXPECT_TRUE(ActiveInHierarchy("scaffold/UI/finish_menu/back"));
         EXPECT_TRUE(Ball().pause);
         EXPECT_EQ(Played("sounds/pause"), 1) << "the open finish menu takes the other 99";
       }},
      {"on replay after a death",
       [this] {
         PutBall(kSparks[0]);
         PutBall(kAboveSpikes, 30);
       },
       {"UI/finish_menu/replay"},
       [this] {
         EXPECT_EQ(Game().sparksLevel, 0);
         EXPECT_NEAR(BallPosition().x, -8, 0.01) << "at the spawn";
         EXPECT_EQ(LevelStarts() - starts_before, 1u) << "one reload";
       }},
      {"on the spark-paid continue",
       [this] {
         SaveSystem::dataSave.sparks = 10;
         DieAfterCheckPoint();
         Click("UI/finish_menu/last_check_point");
       },
       {"pay_for_check_point/sp_cost"},
       [this] {
         EXPECT_EQ(SaveSystem::dataSave.sparks, 8) << "one continue, one price";
         EXPECT_EQ(LevelStarts() - starts_before, 1u);
         EXPECT_NEAR(BallPosition().x, kCheckPoint.x, 0.01) << "above the checkpoint";
       }},
      {"on next after a win",
       [this] {
         PutBall(kSparks[0]);
         PutBall(kAboveExit, 20);
       },
       {"UI/finish_menu/next"},
       [this] {
         EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Level_01_02");
         EXPECT_EQ(SaveSystem::dataSave.sparks, 1) << "the win was counted once";
         EXPECT_EQ(SavedFile().sparks, 1);
         EXPECT_EQ(LevelStarts() - starts_before, 1u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    if (c.before) c.before();
    starts_before = LevelStarts();
    engine::AudioLog::Clear();
    std::vector<Vec2> at;
    for (const std::string& target : c.targets) at.push_back(target.empty() ? Vec2{5, 5} : Centre(target));
    for (int tap = 0; tap < 100; ++tap) Tap(1 + tap % 3, at[tap % at.size()]);
    Frames(2);
    c.check();
  }
}

TEST_F(Abuse, EveryInputSourceAtOnceSteersWithinRangeJumpsOnceAndLeavesNothingHeld) {
  Start();
  engine::Input& input = rt().GetInput();
  // Both touch areas held, the keyboard pushing both ways and right again, the gamepad left; the jump
  // from the two-button gesture, the space bar and the south button together.
  Pointer(1, PointerPhase::kDown, Centre("UI/controls/left"));
  Pointer(2, PointerPhase::kDown, Centre("UI/controls/right"));
  for (engine::Key key : {engine::Key::kRight, engine::Key::kLeft, engine::Key::kD, engine::Key::kSpace})
    input.SetKey(key, true);
  input.SetPadButton(engine::PadButton::kDpadLeft, true);
  input.SetPadButton(engine::PadButton::kSouth, true);
  input.SetPadStickX(-0.9f);
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    const float axis = input.GetAxis("Horizontal");
    ASSERT_TRUE(axis >= -1 && axis <= 1) << axis;
  }
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1)
      << "right + D against left + d-pad left cancel; the stick steers";
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.9f);
  EXPECT_TRUE(Touch().left_pressed && Touch().right_pressed);
  EXPECT_EQ(Ball().jumps_left, 0);
  EXPECT_EQ(Played("sounds/jump"), 1) << "three ways of jumping at once are one jump of one";

  Pointer(1, PointerPhase::kUp, Centre("UI/controls/left"));
  Pointer(2, PointerPhase::kUp, Centre("UI/controls/right"));
  for (engine::Key key : {engine::Key::kRight, engine::Key::kLeft, engine::Key::kD, engine::Key::kSpace})
    input.SetKey(key, false);
  input.SetPadButton(engine::PadButton::kDpadLeft, false);
  input.SetPadButton(engine::PadButton::kSouth, false);
  input.SetPadStickX(0);
  Frames(30);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_FALSE(Touch().left_pressed);
  EXPECT_FALSE(Touch().right_pressed);
  EXPECT_FLOAT_EQ(Object("UI/controls/left/Image")->Rotation(), -90);
  EXPECT_FLOAT_EQ(Object("UI/controls/right/Image")->Rotation(), 90);
  const float spin = std::fabs(Body().AngularVelocity());
  Frames(60);
  EXPECT_LE(std::fabs(Body().AngularVelocity()), spin + 0.01f) << "nothing pushes the ball any more";
}

TEST_F(Abuse, FocusLostWhileSteeringLeavesNothingHeldWhenPlayResumes) {
  struct Case {
    const char* name;
    std::function<void(bool)> hold;  // true: press, false: the release that never comes
  };
  const Case cases[] = {
      {"the right arrow key", [this](bool on) { rt().GetInput().SetKey(engine::Key::kRight, on); }},
      {"the gamepad stick", [this](bool on) { rt().GetInput().SetPadStickX(on ? 1.0f : 0.0f); }},
      {"a finger on the right touch area",
       [this](bool on) {
         if (on) Pointer(1, PointerPhase::kDown, Centre("UI/controls/right"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    c.hold(true);
    Frames(40);
    ASSERT_GT(Body().Velocity().x, 0.5f) << "rolling right";
    rt().SetFocus(false);
    Frames(30);
    rt().SetFocus(true);
    Frames(30);
    EXPECT_EQ(engine::Time::Scale(), 0.0f) << "leaving the app paused the level";
    Click("UI/finish_menu/back");
    Frames(2);
    EXPECT_EQ(rt().GetInput().GetAxis("Horizontal"), 0);
    EXPECT_FALSE(Touch().right_pressed);
    const float spin = std::fabs(Body().AngularVelocity());
    Frames(60);
    EXPECT_LE(std::fabs(Body().AngularVelocity()), spin + 0.01f) << "the ball does not keep rolling";
    c.hold(false);
  }
}

// Leaving the app over the finish menu of a won or lost level: the menu stays as it was, with no way
// back into the level (a won level won again would count its sparks twice; a dead one has no ball),
// and the reminder is scheduled as always.
TEST_F(Abuse, LeavingTheAppOverAFinishedLevelLeavesItsFinishMenuAsItIs) {
  struct Case {
    const char* name;
    std::function<void()> finish;
    bool won;
  };
  const Case cases[] = {
      {"won", [this] { PutBall(kCheckPoint), PutBall(kSparks[0]), PutBall(kAboveExit, 20); }, true},
      {"died", [this] { DieAfterCheckPoint(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    c.finish();
    ASSERT_EQ(engine::Time::Scale(), 0.0f);
    const int saved = SavedFile().sparks;
    const json menu_before = Entry(Dump(), "scaffold/UI/finish_menu");
    rt().SetFocus(false);
    Frames(30);
    EXPECT_EQ(notifications->Pending().size(), 1u) << "the reminder is scheduled";
    rt().SetFocus(true);
    Frames(30);

    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_FALSE(ActiveInHierarchy("scaffold/UI/finish_menu/back")) << "no way back into the level";
    EXPECT_FALSE(ActiveInHierarchy("scaffold/UI/controls"));
    EXPECT_FALSE(ActiveInHierarchy("scaffold/UI/timer"));
    EXPECT_EQ(ActiveInHierarchy("scaffold/UI/finish_menu/win_text"), c.won);
    EXPECT_EQ(Entry(Dump(), "scaffold/UI/finish_menu"), menu_before) << "the menu is as it was";
    EXPECT_EQ(Entry(Dump(), "Player")["active"].get<bool>(), c.won);
    EXPECT_EQ(analytics.Named("level_end").size(), c.won ? 1u : 0u);
    EXPECT_EQ(SavedFile().sparks, saved);
  }
}

// Two requests for a video out of one death, and results that arrive when the level is gone: at most
// one continue and one reward per death.
TEST_F(Abuse, AdvertResultsThatComeLateOrTwiceGrantOneContinueAtMost) {
  struct Case {
    const char* name;
    int requests;                  // presses of the dialog's video button
    std::function<void()> answer;  // how the results arrive
    int sparks_after;              // from 5
    int reloads;
    const char* scene_after;
  };
  const Case cases[] = {
      {"watched twice in one frame", 2,
       [this] {
         ads->Finish(engine::ShowResult::kFinished);
         ads->Finish(engine::ShowResult::kFinished);
         Frames(2);
       },
       15, 1, "Level_01_01"},
      {"skipped twice in one frame", 2,
       [this] {
         ads->Finish(engine::ShowResult::kSkipped);
         ads->Finish(engine::ShowResult::kSkipped);
         Frames(2);
       },
       3, 1, "Level_01_01"},
      {"the second after the reload", 2,
       [this] {
         ads->Finish(engine::ShowResult::kFinished);
         Frames(2);
         ads->Finish(engine::ShowResult::kFinished);
         Frames(2);
       },
       15, 1, "Level_01_01"},
      // A video watched to the end pays its reward wherever its result arrives, but it continues
      // only the death it was asked for; one not watched costs nothing once that death is gone.
      {"after the player left for the menu", 1,
       [this] {
         Click("UI/finish_menu/menu");
         Frames(2);
         ads->Finish(engine::ShowResult::kFinished);
         Frames(2);
       },
       15, 0, "Menu"},
      {"after the player replayed the level", 1,
       [this] {
         Click("UI/finish_menu/replay");
         Frames(2);
         ads->Finish(engine::ShowResult::kFinished);
         Frames(2);
       },
       15, 1, "Level_01_01"},
      {"skipped after the player left for the menu", 1,
       [this] {
         Click("UI/finish_menu/menu");
         Frames(2);
         ads->Finish(engine::ShowResult::kSkipped);
         Frames(2);
       },
       5, 0, "Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    SaveSystem::dataSave.sparks = 5;
    ASSERT_TRUE(SaveSystem::SaveData());
    DieAfterCheckPoint();
    Click("UI/finish_menu/last_check_point");
    for (int i = 0; i < c.requests; ++i) Click("pay_for_check_point/video");
    ASSERT_EQ(ads->shown.size(), static_cast<size_t>(c.requests));
    starts_before = LevelStarts();
    engine::Ref<engine::SceneObject> dead_ball = engine::Find("Player");
    c.answer();
    EXPECT_EQ(SaveSystem::dataSave.sparks, c.sparks_after);
    EXPECT_EQ(SavedFile().sparks, 5) << "a continue writes nothing";
    EXPECT_EQ(LevelStarts() - starts_before, static_cast<size_t>(c.reloads));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.scene_after);
    if (std::string(c.scene_after) == "Level_01_01") {
      EXPECT_EQ(engine::Time::Scale(), 1.0f);
      EXPECT_TRUE(BallPosition().x > -100) << "playing again, with an active ball";
    }
  }
}

TEST_F(Abuse, ThePauseButtonDuringADeathLeavesTheDeathMenuAsItIs) {
  struct Case {
    const char* name;
    std::function<void(Vec2)> press;  // ends with the ball dead; `pause` is where the button was
  };
  const Case cases[] = {
      {"tapped after the death",
       [this](Vec2 pause) {
         PutBall(kAboveSpikes, 30);
         Tap(1, pause);
         Frames(2);
       }},
      {"tapped in the frame of the death",
       [this](Vec2 pause) {
         Tap(1, pause);
         PutBall({8.6f, -2.7f}, 2);  // inside the kill zone at the next physics step
       }},
      {"pressed before the death and released after it",
       [this](Vec2 pause) {
         PutBall(kAboveSpikes, 0);
         Pointer(1, PointerPhase::kDown, pause);
         Frames(30);
         Pointer(1, PointerPhase::kUp, pause);
         Frames(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    PutBall(kCheckPoint);
    engine::AudioLog::Clear();
    c.press(Centre("UI/controls/pause"));
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(ActiveInHierarchy("scaffold/UI/finish_menu"));
    EXPECT_FALSE(ActiveInHierarchy("scaffold/UI/finish_menu/back")) << "no way back into the dead level";
    EXPECT_FALSE(ActiveInHierarchy("scaffold/UI/controls"));
    EXPECT_TRUE(ActiveInHierarchy("scaffold/UI/finish_menu/last_check_point"));
    EXPECT_FALSE(Entry(Dump(), "Player")["active"].get<bool>());
    EXPECT_EQ(Played("sounds/die"), 1);
    EXPECT_EQ(Played("sounds/pause"), 1) << "the death's own pause sound, and no other";
    EXPECT_EQ(analytics.Named("level_fail").size(), 1u);
  }
}

// The engine keeps the last of several loads asked for in one frame (a warning names the one it
// replaces) and refuses a bad name without dropping the good one; the level state is that of the
// last LoadLevel, reset again by the menu when the menu is what loads.
TEST_F(Abuse, TwoSceneLoadsInOneFrameLoadOnceTheLastValidOne) {
  struct Case {
    const char* name;
    std::function<void()> ask;
    const char* loaded;
    const char* code;  // current_level_code afterwards
    int players;
    const char* log;  // the line that says what happened; "" for none about loads
  };
  const Case cases[] = {
      {"a level through LoadLevel, then the menu",
       [this] {
         Game().LoadLevel(std::string("Level_01_02"));
         engine::SceneManager::LoadScene("Menu");
       },
       "Menu", "Level_01_02", 0, "'Menu' replaces the pending load of 'Level_01_02'"},
      {"two levels through LoadLevel",
       [this] {
         Game().LoadLevel(std::string("Level_01_02"));
         Game().LoadLevel(std::string("Level_01_01"));
       },
       "Level_01_01", "Level_01_01", 1, "'Level_01_01' replaces the pending load of 'Level_01_02'"},
      {"a level, then a refused name",
       [this] {
         Game().LoadLevel(std::string("Level_01_02"));
         engine::SceneManager::LoadScene("../Menu");
       },
       "Level_01_02", "Level_01_02", 1, "refused scene name '../Menu'"},
      {"the same level twice",
       [this] {
         Game().LoadLevel(std::string("Level_01_02"));
         Game().LoadLevel(std::string("Level_01_02"));
       },
       "Level_01_02", "Level_01_02", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    PutBall(kSparks[0]);
    ASSERT_EQ(Game().sparksLevel, 1);
    int loads = 0;
    rt().SceneLoaded().Connect([&loads](const engine::SceneInfo&) { ++loads; });
    c.ask();
    Frames(2);
    EXPECT_EQ(loads, 1);
    const json dump = Dump();
    EXPECT_EQ(dump["scene"], c.loaded);
    EXPECT_EQ(CountNamed(dump, "Player"), c.players);
    EXPECT_EQ(CountNamed(dump, "GameManager"), 1);
    EXPECT_EQ(Game().current_level_code, c.code);
    EXPECT_EQ(Game().sparksLevel, 0) << "a new code, or the menu, starts the level state afresh";
    if (*c.log)
      EXPECT_TRUE(engine::Log::Contains(c.log)) << c.log;
    else
      EXPECT_FALSE(engine::Log::Contains("pending load"));
  }
}

}  // namespace
