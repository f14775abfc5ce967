// The HUD, the menus and the panels at every window shape a player may have, from wide monitors to tall
// phones: every element stays on screen inside a margin and no two of them overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "scenarios/FlowScenario.h"
#include "src/game/GameManager.h"

namespace {

// Launches menus and levels at a list of window sizes and measures, in screen pixels, where their
// UI elements end up. AtEveryShape relaunches the scene for each size, sets the global screen
// size, adds a UI system, lets a callback open the wanted screen and then hands over to a check.
// The checks take rectangles from ScreenRectOf and compare them with the window, with a backdrop
// or viewport, and with each other. The last test launches for itself and looks at the camera's
// extent instead.
struct Shape {
  int width, height;
};
// Width to height runs from about 2.22 (2400x1080) down to 0.45 (1080x2400). Each entry costs a
// full launch of the scene in every test that walks the list.
constexpr Shape kShapes[] = {{1280, 720},  {1920, 1080}, {2400, 1080}, {800, 600},
                             {1280, 1024}, {1024, 768},  {720, 1280},  {1080, 2400}};

// Screen pixels kept clear along every edge (rounded corners, notches).
constexpr float kMargin = 8;

// Neighbours meet, and a cell fills its row, at scaled coordinates that floats round: half a pixel
// across an edge is no overlap and does not stick out.
constexpr float kEdge = 0.5f;

// True when the two share more than kEdge on both axes. With a spanning x 0 to 100, b starting at
// 99.6 only touches it (100.1 < 100 fails), while b starting at 99 overlaps (99.5 < 100).
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x + kEdge < b.x + b.w && b.x + kEdge < a.x + a.w && a.y + kEdge < b.y + b.h &&
         b.y + kEdge < a.y + a.h;
}

// Each side of inner may pass the matching side of outer by up to kEdge, so an item that fills its
// row exactly still passes after rounding.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x + kEdge >= outer.x && inner.y + kEdge >= outer.y &&
         inner.x + inner.w <= outer.x + outer.w + kEdge && inner.y + inner.h <= outer.y + outer.h + kEdge;
}

// For failure messages only: int() drops the fractions, so a rectangle that misses by less than a
// pixel can print as if it fitted.
std::string Describe(const engine::Rect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " + std::to_string(int(r.w)) +
         "x" + std::to_string(int(r.h));
}

// The parts of one screen that must lie apart: the active children of `parent` with a place of their
// own, but for `backdrop` (drawn behind them all and holding them, when named) and `skip` (drawn across
// the others on purpose, as a rule between rows).
struct Group {
  // A path as Object() takes it, whereas backdrop and skip hold bare names of direct children.
  std::string parent;
  std::string backdrop = {};
  std::vector<std::string> skip = {};
};

class WindowShapes : public testing_support::FlowScenario {
 protected:
  // The screen size is static and outlives the test, so it is put back for whatever runs next in
  // the same process.
  void TearDown() override {
    engine::Screen::Set(1280, 720);
    FlowScenario::TearDown();
  }

  // At each shape: starts `scene`, lets `open` bring up what is looked at, and checks it.
  void AtEveryShape(const std::string& scene, const std::function<void()>& open,
                    const std::function<void(const Shape&)>& check) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(scene + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height));
      // A fresh launch for each shape lets open start from the untouched scene, not from the panel
      // it opened at the previous size.
      Launch(scene);
      engine::Screen::Set(shape.width, shape.height);
      rt().AddSystem(std::make_unique<engine::UiSystem>(rt()));
      if (open) open();
      // The size changed after the launch and open may just have switched panels, so frames run
      // before any rectangle is read.
      Frames(2);
      check(shape);
    }
  }

  // Takes no kEdge allowance, unlike Inside: touching the margin passes, going past it fails. At
  // 1280x720 an element must lie within x 8 to 1272 and y 8 to 712.
  static void ExpectOnScreen(const Shape& shape, const engine::Rect& r, const std::string& name) {
    EXPECT_TRUE(r.x >= kMargin && r.y >= kMargin && r.x + r.w <= shape.width - kMargin &&
                r.y + r.h <= shape.height - kMargin)
        << name << " at " << Describe(r) << " leaves the screen";
  }

  // Checks the scene as it launches, with nothing opened. Each rectangle is compared with the ones
  // collected before it, so a pair is tested once.
  void ExpectLaidOut(const std::string& scene, const std::vector<std::string>& paths) {
    AtEveryShape(scene, nullptr, [&](const Shape& shape) {
      std::vector<engine::Rect> rects;
      for (const std::string& path : paths) {
        engine::SceneObject* object = Object(path);
        if (!object) continue;
        const engine::Rect r = engine::ScreenRectOf(*object);
        ExpectOnScreen(shape, r, path);
        for (size_t i = 0; i < rects.size(); ++i)
          EXPECT_FALSE(Overlap(r, rects[i])) << path << " overlaps " << paths[i];
        rects.push_back(r);
      }
    });
  }

  // Looks at direct children only, so a row whose own contents must lie apart needs a Group of its
  // own.
  void ExpectGroups(const Shape& shape, const std::vector<Group>& groups) {
    for (const Group& group : groups) {
      engine::SceneObject* parent = Object(group.parent);
      if (!parent) continue;
      engine::Rect frame{};
      if (!group.backdrop.empty()) {
        const engine::SceneObject* backdrop = parent->FindChild(group.backdrop);
        // ASSERT leaves this function only: the remaining groups are dropped for this shape, but
        // AtEveryShape goes on to the next one.
        ASSERT_NE(backdrop, nullptr) << group.parent << "/" << group.backdrop;
        frame = engine::ScreenRectOf(*backdrop);
        ExpectOnScreen(shape, frame, group.parent + "/" + group.backdrop);
      }
      std::vector<const engine::SceneObject*> parts;
      for (const auto& child : parent->Children()) {
        const std::string& name = child->Name();
        // Children filtered out here escape the margin and containment checks too, not just the
        // overlap check.
        if (!child->ActiveInHierarchy() || !child->GetComponent<engine::RectTransform>() ||
            name == group.backdrop ||
            std::find(group.skip.begin(), group.skip.end(), name) != group.skip.end())
          continue;
        const engine::Rect r = engine::ScreenRectOf(*child);
        const std::string path = group.parent + "/" + name;
        ExpectOnScreen(shape, r, path);
        if (!group.backdrop.empty()) {
          EXPECT_TRUE(Inside(r, frame))
              << path << " at " << Describe(r) << " sticks out of " << group.backdrop;
        }
        for (const engine::SceneObject* other : parts)
          EXPECT_FALSE(Overlap(r, engine::ScreenRectOf(*other))) << path << " overlaps " << other->Name();
        parts.push_back(child.get());
      }
      // Without this a panel that never opened would pass, having nothing to compare.
      EXPECT_FALSE(parts.empty()) << group.parent << " shows nothing";
    }
  }

  // A vertical scroll view's items: apart from each other and as wide as its viewport at most, so that
  // scrolling reaches every one whole.
  void ExpectScrollItems(const std::string& scroll_view) {
    engine::SceneObject* viewport = Object(scroll_view + "/Viewport");
    engine::SceneObject* content = Object(scroll_view + "/Viewport/Content");
    if (!viewport || !content) return;
    const engine::Rect view = engine::ScreenRectOf(*viewport);
    std::vector<engine::Rect> items;
    for (const auto& item : content->Children()) {
      if (!item->ActiveInHierarchy()) continue;
      const engine::Rect r = engine::ScreenRectOf(*item);
      // The item borrows the viewport's y and height, so only its sides are judged; lying above or
      // below the view is what scrolling is for. In a viewport spanning x 100 to 700, an item
      // ending at 720 fails.
      EXPECT_TRUE(Inside({r.x, view.y, r.w, view.h}, view))
          << item->Name() << " at " << Describe(r) << " is cut off by the viewport " << Describe(view);
      // Uses the real rectangles, so items scrolled out of view are compared as well.
      for (const engine::Rect& other : items)
        EXPECT_FALSE(Overlap(r, other)) << item->Name() << " overlaps another";
      items.push_back(r);
    }
    EXPECT_FALSE(items.empty()) << scroll_view << " lists nothing";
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

TEST_F(WindowShapes, TheSettingsPanelFitsInsideItsBackdropOnScreen) {
  const std::string window = "UI/settings_panel/window";
  // The window's children must fit the backdrop; the four binding rows added next have none, so
  // their contents are only kept apart and on screen.
  std::vector<Group> groups{{window, "backdrop"}};
  for (const char* action : {"Left", "Right", "Jump", "Pause"})
    groups.push_back({window + "/bind_" + action});
  AtEveryShape(
      "Menu", [&] { Click("UI/m_main/settings"); }, [&](const Shape& shape) { ExpectGroups(shape, groups); });
  AtEveryShape(
      "Level_01_01",
      [&] {
        // In a level the settings button sits on the finish menu, which pausing brings up, so the
        // pause and a frame come before the click.
        Game().Pause();
        Frames(1);
        Click("scaffold/UI/finish_menu/settings");
      },
      [&](const Shape& shape) {
        ExpectGroups(shape, {{"scaffold/" + window, "backdrop"}});
      });
}

TEST_F(WindowShapes, TheControlsGuideFitsInsideItsPanelOnScreen) {
  std::vector<Group> groups{{"UI/guide", "panel"}};
  // The rule is left out because it may cross the other parts of its row.
  for (const char* row : {"heading", "roll", "jump", "pause", "restart", "menus", "close_guide"})
    groups.push_back({std::string("UI/guide/") + row, "", {"rule"}});
  AtEveryShape(
      "Menu", [&] { Click("UI/m_main/help"); }, [&](const Shape& shape) { ExpectGroups(shape, groups); });
}

TEST_F(WindowShapes, TheFinishMenuOfAPauseADeathAndAWinKeepsItsButtonsApartAndOnScreen) {
  namespace where = testing_support::level_test;
  const std::vector<Group> menu{{"UI/finish_menu", "", {"panel"}}};
  // Three ways to bring up the same menu, each run at all eight shapes, which makes 24 launches.
  const std::function<void()> finishes[] = {[&] { Game().Pause(); },
                                            [&] { PutBall(where::kAboveSpikes, 30); },
                                            [&] { PutBall(where::kAboveExit, 30); }};
  for (const auto& finish : finishes)
    AtEveryShape("Level_Test", finish, [&](const Shape& shape) { ExpectGroups(shape, menu); });
}

TEST_F(WindowShapes, TheWorldAndLevelListsKeepTheirItemsApartAndOnScreen) {
  AtEveryShape(
      "Menu", [&] { Click("UI/m_main/play_levels"); },
      [&](const Shape& shape) {
        ExpectGroups(shape, {{"UI/m_worlds", "", {"world"}}});
        ExpectScrollItems("UI/m_worlds/Scroll View");
      });
  AtEveryShape(
      "Menu",
      [&] {
        Click("UI/m_main/play_levels");
        Frames(1);
        Click("UI/m_worlds/Scroll View/Viewport/Content/world");
      },
      [&](const Shape& shape) {
        // The list is skipped as a child of m_levels and then checked as a group of its own, so
        // its parts are compared with each other.
        ExpectGroups(shape, {{"UI/m_levels", "", {"levels_list"}}, {"UI/m_levels/levels_list"}});
        ExpectScrollItems("UI/m_levels/levels_list/Scroll View");
      });
}

TEST_F(WindowShapes, ALevelShowsAtLeastItsNarrowestWidthAhead) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    Launch("Level_01_01");
    engine::Screen::Set(shape.width, shape.height);
    Frames(1);
    const auto* camera = Object("scaffold/CM vcam1")->GetComponent<engine::Camera>();
    const engine::Vec2 half = camera->HalfExtent({float(shape.width), float(shape.height)});
    // The view must be at least 15 units wide and 11 high. At 800x600 the width decides: a half
    // height of 5.5 would give a half width of only 7.33, so the height has to grow to 5.625. The
    // 1e-4 absorbs float rounding.
    EXPECT_GE(half.x, 7.5f - 1e-4f);
    EXPECT_GE(half.y, 5.5f - 1e-4f);
  }
}

}  // namespace
