// The HUD and the main menu at every window shape a player may have, from wide monitors to tall
// phones: every element stays on screen inside a margin and no two of them overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "scenarios/FlowScenario.h"

namespace {

struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {800, 600},
                             {1024, 768}, {720, 1280},  {1080, 2400}};

// Screen pixels kept clear along every edge (rounded corners, notches).
constexpr float kMargin = 8;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class WindowShapes : public testing_support::FlowScenario {
 protected:
  void TearDown() override {
    engine::Screen::Set(1280, 720);
    FlowScenario::TearDown();
  }

  void ExpectLaidOut(const std::string& scene, const std::vector<std::string>& paths) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(scene + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height));
      Launch(scene);
      engine::Screen::Set(shape.width, shape.height);
      rt().AddSystem(std::make_unique<engine::UiSystem>(rt()));
      Frames(2);
      std::vector<engine::Rect> rects;
      for (const std::string& path : paths) {
        engine::SceneObject* object = Object(path);
        if (!object) continue;
        const engine::Rect r = engine::ScreenRectOf(*object);
        EXPECT_GE(r.x, kMargin) << path;
        EXPECT_GE(r.y, kMargin) << path;
        EXPECT_LE(r.x + r.w, shape.width - kMargin) << path;
        EXPECT_LE(r.y + r.h, shape.height - kMargin) << path;
        for (size_t i = 0; i < rects.size(); ++i)
          EXPECT_FALSE(Overlap(r, rects[i])) << path << " overlaps " << paths[i];
        rects.push_back(r);
      }
    }
  }
};

TEST_F(WindowShapes, TheHudKeepsItsElementsApartAndOnScreen) {
  ExpectLaidOut("Level_01_01", {"scaffold/UI/info", "scaffold/UI/timer", "scaffold/UI/controls/pause",
                                "scaffold/UI/controls/left/Image", "scaffold/UI/controls/right/Image"});
}

TEST_F(WindowShapes, TheMainMenuKeepsItsElementsApartAndOnScreen) {
  ExpectLaidOut("Menu",
                {"UI/m_main/logo", "UI/m_main/sparks_icon", "UI/m_main/sparks", "UI/m_main/play",
                 "UI/m_main/play_levels", "UI/m_main/quit", "UI/m_main/links/upvote",
                 "UI/m_main/links/discordapp", "UI/m_main/links/telegram", "UI/m_main/links/youtube",
                 "UI/m_main/links/twitter", "UI/m_main/version", "UI/m_main/settings", "UI/m_main/help"});
}

TEST_F(WindowShapes, ALevelShowsAtLeastItsNarrowestWidthAhead) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    Launch("Level_01_01");
    engine::Screen::Set(shape.width, shape.height);
    Frames(1);
    const auto* camera = Object("scaffold/CM vcam1")->GetComponent<engine::Camera>();
    const engine::Vec2 half = camera->HalfExtent({float(shape.width), float(shape.height)});
    EXPECT_GE(half.x, 7.5f - 1e-4f);
    EXPECT_GE(half.y, 5.5f - 1e-4f);
  }
}

}  // namespace
