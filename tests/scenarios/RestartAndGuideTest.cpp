// The restart key in a level and the controls guide of the main menu, played through the real scenes
// with the keyboard and gamepad input a player gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "scenarios/FlowScenario.h"
#include "src/game/GameManager.h"

namespace {

using nlohmann::json;

using namespace testing_support::level_test;

// Runs the scenes inside the test process, frame by frame, and judges them by tree dumps and by
// the live game manager. Input goes in through Press, which needs two frames for each press, and a
// Ref to the ball taken beforehand tells whether the scene was loaded again. One test restarts
// from each state that allows it, one tries the states that must ignore it, and the last opens and
// closes the guide in one running menu, so each of its rounds has to leave the main menu showing
// for the next.
class Comforts : public testing_support::FlowScenario {
 protected:
  /// Holds `key` (or `pad`) down for one frame, then lets go for one more.
  void Press(engine::Key key, engine::PadButton pad = engine::PadButton::kCount) {
    engine::Input& input = rt().GetInput();
    // kCount means no pad button was given. With a real pad button the key is ignored, which is
    // why the pad cases can pass kUnknown as their key.
    if (pad == engine::PadButton::kCount)
      input.SetKey(key, true);
    else
      input.SetPadButton(pad, true);
    Frames(1);
    if (pad == engine::PadButton::kCount)
      input.SetKey(key, false);
    else
      input.SetPadButton(pad, false);
    // The frame after the release lets the game see the key up, so that a following Press counts
    // as a new one.
    Frames(1);
  }
  // Asks for active_in_hierarchy, so an object under a hidden parent counts as hidden. Paths are
  // full: the UI sits under "scaffold" in a level but at the root in the menu.
  bool Shown(const std::string& path) { return Entry(Dump(), path)["active_in_hierarchy"].get<bool>(); }
};

TEST_F(Comforts, TheRestartKeyStartsAFreshAttemptWhilePlayingPausedOrDead) {
  struct Case {
    const char* label;
    const char* before;  // "playing", "paused" or "dead"
    engine::Key key;
    engine::PadButton pad;
  };
  const Case cases[] = {
      {"R while playing", "playing", engine::Key::kR, engine::PadButton::kCount},
      {"pad Back while playing", "playing", engine::Key::kUnknown, engine::PadButton::kBack},
      {"R on the pause menu", "paused", engine::Key::kR, engine::PadButton::kCount},
      {"pad Back on the death menu", "dead", engine::Key::kUnknown, engine::PadButton::kBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Launch("Level_Test");
    Frames(2);
    // Two sparks, a checkpoint and half a second of play (30 frames at 60 a second) give the
    // restart something to clear; without them the checks below could pass with no restart at all.
    PutBall(kSparks[0]);
    PutBall(kSparks[1]);
    PutBall(kCheckPoint);
    Frames(30);
    const std::string before = c.before;
    if (before == "paused") Click("UI/controls/pause");
    if (before == "dead") PutBall(kAboveSpikes, 30);
    ASSERT_EQ(Game().sparksLevel, 2);
    // The Ref turns false once its object is destroyed, which tells a reloaded scene from one
    // whose values were merely reset.
    const engine::Ref<engine::SceneObject> old_ball = Game().player;

    Press(engine::Key::kW);  // any other key leaves the level alone
    EXPECT_TRUE(old_ball);

    Press(c.key, c.pad);
    EXPECT_FALSE(old_ball) << "the scene was loaded again";
    const json dump = Dump();
    EXPECT_EQ(dump["time_scale"], 1.0);
    EXPECT_FALSE(Entry(dump, "scaffold/UI/finish_menu")["active_in_hierarchy"].get<bool>());
    const json game = Entry(dump, "GameManager")["components"]["GameManager"];
    EXPECT_EQ(game["sparksLevel"], 0);
    EXPECT_EQ(game["checkPoint"], json({0.0, 0.0, 0.0}));
    // Press runs two frames, about 0.033 s, so a new attempt stays under 0.05 s while the old one,
    // at over 0.5 s, would not.
    EXPECT_LT(game["attempt_time"].get<float>(), 0.05f) << "a fresh attempt's time";
    const json at = Entry(dump, "Player")["position"];
    EXPECT_NEAR(at[0].get<float>(), kSpawn.x, 0.05f) << "back at the spawn, not the checkpoint";
    EXPECT_NEAR(at[1].get<float>(), kSpawn.y, 0.05f);
  }
}

TEST_F(Comforts, TheRestartKeyDoesNothingOnAWonLevelsFinishMenuNorOutsideALevel) {
  // Level_01_01 gets the test level's layout here, so the spark and exit positions still fit.
  AddSceneCopy("Level_01_01", "Level_Test");
  Launch("Level_01_01");
  Frames(2);
  PutBall(kSparks[0]);
  PutBall(kAboveExit, 20);
  ASSERT_EQ(Dump()["time_scale"], 0.0);
  const engine::Ref<engine::SceneObject> ball = Game().player;
  Press(engine::Key::kR);
  Press(engine::Key::kUnknown, engine::PadButton::kBack);
  EXPECT_TRUE(ball) << "no reload";
  EXPECT_EQ(Dump()["time_scale"], 0.0);
  EXPECT_TRUE(Shown("scaffold/UI/finish_menu/win_text"));
  EXPECT_EQ(Game().sparksLevel, 1) << "the summary keeps its sparks";

  Click("UI/finish_menu/menu");
  Frames(1);
  // Calls Restart directly, so it is the method itself that has to refuse outside a level, not
  // just the key handling.
  Game().Restart();  // the last level is still current
  Frames(1);
  EXPECT_EQ(Dump()["scene"], "Menu");
}

TEST_F(Comforts, TheControlsGuideOpensFromTheMainMenuAndClosesByItsButtonEscapeOrPadEast) {
  struct Case {
    const char* how;
    engine::Key key;
    engine::PadButton pad;
  };
  // The case with neither key nor pad button stands for the click on the close button.
  const Case cases[] = {
      {"close button", engine::Key::kUnknown, engine::PadButton::kCount},
      {"Escape", engine::Key::kEscape, engine::PadButton::kCount},
      {"pad East", engine::Key::kUnknown, engine::PadButton::kEast},
  };
  Launch("Menu");
  engine::Screen::Set(1280, 720);
  rt().AddSystem(std::make_unique<engine::UiSystem>(rt()));
  Frames(2);
  EXPECT_FALSE(Shown("UI/guide")) << "closed at first";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The click is only queued here and takes effect in the frame that follows.
    ASSERT_TRUE(engine::QueueUiClick(rt(), "UI/m_main/help", "test"));
    Frames(1);
    EXPECT_TRUE(Shown("UI/guide"));
    EXPECT_FALSE(Shown("UI/m_main")) << "nothing behind the guide can be reached";
    Press(engine::Key::kW);
    EXPECT_TRUE(Shown("UI/guide")) << "other keys leave it open";

    if (c.key == engine::Key::kUnknown && c.pad == engine::PadButton::kCount) {
      ASSERT_TRUE(engine::QueueUiClick(rt(), "UI/guide/close", "test"));
      Frames(1);
    } else {
      Press(c.key, c.pad);
    }
    EXPECT_FALSE(Shown("UI/guide"));
    EXPECT_TRUE(Shown("UI/m_main"));
  }
  // The screen size is static and outlives this test's runtime, so it is left at a known value.
  engine::Screen::Set(1280, 720);
}

}  // namespace
