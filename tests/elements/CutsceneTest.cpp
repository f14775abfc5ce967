// The intro scene "_Cutscene" as the game ships it: played to its end, or skipped by its button, a
// key or a tap, it leads into the first level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/fx/Timeline.h"
#include "engine/input/Input.h"
#include "engine/runtime/SceneManager.h"
#include "scenarios/FlowScenario.h"

namespace {

class Cutscene : public testing_support::FlowScenario {
 protected:
  // Passed to SCOPED_TRACE as its integer, so a failing round reads 0 for the button, 1 for the
  // key and 2 for the tap.
  enum class Way { kButton, kKey, kTap };
  const std::string& Scene() { return engine::SceneManager::ActiveSceneName(); }
  void Skip(Way way) {
    switch (way) {
      case Way::kButton:
        Click("cutscene_ui/skip");
        break;
      case Way::kKey:
        rt().GetInput().SetKey(engine::Key::kEscape, true);
        break;
      case Way::kTap:
        rt().GetInput().QueuePointer({1, engine::PointerPhase::kDown, {200, 500}});
        break;
    }
  }
};

TEST_F(Cutscene, PlayedToItsEndItLoadsTheFirstLevel) {
  Launch("_Cutscene");
  int frames = 0;
  // The cap of 1800 frames makes an intro that never ends fail the expectations below instead of
  // hanging the test. It lies well above the accepted range of 600 to 1202 frames.
  while (Scene() == "_Cutscene" && frames < 30 * 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(Scene(), "Level_01_01");
  EXPECT_GE(frames, 10 * 60) << "a short intro, but not a blink";
  EXPECT_LE(frames, 20 * 60 + 2);
  EXPECT_NE(engine::Find("Player"), nullptr) << "a real level: the ball was placed at its spawn";
}

TEST_F(Cutscene, ItsButtonAKeyOrATapSkipsStraightToTheFirstLevel) {
  for (Way way : {Way::kButton, Way::kKey, Way::kTap}) {
    SCOPED_TRACE(static_cast<int>(way));
    Launch("_Cutscene");
    // 180 frames in, the intro is far from the 600 frames the other test demands of it, so a scene
    // change right after Skip can only come from the skip.
    Frames(3 * 60);
    auto* director = engine::Find("director")->GetComponent<engine::Timeline>();
    ASSERT_TRUE(director->IsPlaying());
    Skip(way);
    Frames(2);
    EXPECT_EQ(Scene(), "Level_01_01");
  }
}

}  // namespace
