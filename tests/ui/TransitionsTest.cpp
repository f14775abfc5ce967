// The fade from black at each scene start and a level's title card: both on unscaled time, neither
// holding up the level or the player.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "scenarios/FlowScenario.h"
#include "src/ui/SceneTransitions.h"
#include "src/ui/UICache.h"

namespace {

using sparkroll::SceneTransitions;

class Transitions : public testing_support::FlowScenario {
 protected:
  void SetUp() override {
    FlowScenario::SetUp();
    // The test level runs under a catalog code because LevelTitle derives the title from the code.
    AddSceneCopy("Level_01_01", "Level_Test");
    Launch("Level_01_01");
  }
  // Looked up on each call, because the test reloads scenes and the overlay must belong to the
  // UICache of the scene now running.
  const SceneTransitions& Overlay() {
    return *sparkroll::UICache::instance->Owner().GetComponent<SceneTransitions>();
  }
};

TEST_F(Transitions, EachSceneFadesInWhileThePlayerCanAlreadyMoveAndALevelsFirstStartShowsItsTitle) {
  Frames(1);
  EXPECT_GT(Overlay().FadeAlpha(), 0.8f) << "the scene starts under black";
  EXPECT_EQ(Overlay().Title(), sparkroll::LevelTitle("Level_01_01"));
  EXPECT_NE(Overlay().Title().find(" \u00b7 1"), std::string::npos) << Overlay().Title();
  const float x0 = engine::Find("Player")->Position().x;
  rt().GetInput().SetKey(engine::Key::kRight, true);
  // With the frame above this makes 17 frames, about 0.28 seconds, just past the quarter second of
  // the fade.
  Frames(16);
  EXPECT_EQ(Overlay().FadeAlpha(), 0.0f) << "gone after a quarter second";
  EXPECT_GT(Overlay().TitleAlpha(), 0.9f) << "the title holds";
  EXPECT_GT(engine::Find("Player")->Position().x, x0 + 0.05f)
      << "the ball rolled under the fade and the title";
  rt().GetInput().SetKey(engine::Key::kRight, false);
  // Another 2.5 seconds, enough for the title to end its hold and fade out.
  Frames(150);
  EXPECT_EQ(Overlay().TitleAlpha(), 0.0f) << "the title fades by itself";

  Click("UI/controls/pause");
  Frames(1);
  Click("UI/finish_menu/replay");
  // Three frames let the reload happen but cover only 0.05 seconds, so the new fade is still
  // visible.
  Frames(3);
  EXPECT_GT(Overlay().FadeAlpha(), 0.0f) << "a reload fades in too";
  EXPECT_EQ(Overlay().Title(), "") << "but shows no title again";

  Click("UI/controls/pause");
  Frames(1);
  Click("UI/finish_menu/menu");
  Frames(3);
  EXPECT_GT(Overlay().FadeAlpha(), 0.0f);
  EXPECT_EQ(Overlay().Title(), "") << "the menu has no title";
}

TEST_F(Transitions, TheTitleGivesWayToTheFinishMenu) {
  // The title must be clearly visible before the pause, or its absence afterwards would prove
  // nothing.
  Frames(10);
  ASSERT_GT(Overlay().TitleAlpha(), 0.5f);
  Click("UI/controls/pause");
  Frames(1);
  EXPECT_EQ(Overlay().TitleAlpha(), 0.0f) << "the title would cover the menu's heading";
  Click("UI/finish_menu/back");
  Frames(1);
  // The text itself is checked, not only its alpha: the title is dropped for good and not just
  // hidden behind the menu.
  EXPECT_EQ(Overlay().Title(), "") << "and does not come back on resuming";
}

}  // namespace
