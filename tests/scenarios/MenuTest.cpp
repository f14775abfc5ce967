// The menu scene played through its own buttons: the world and level lists for the progress states
// that open worlds and levels, the buttons that lead out of the menu, keyboard navigation, the hidden
// press gesture and the developer screen. The lists are read through the tree dump, as a player would
// read them off the screen: entry texts, pressable flags, star colours and the world pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DeploymentSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "scenarios/FlowScenario.h"
#include "src/data/DataManager.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/settings/SettingsStore.h"
#include "src/ui/AdmLog.h"

namespace {

using nlohmann::json;
using sparkroll::LevelStarsMap;
using sparkroll::SaveSystem;

const std::string kWorldList = "UI/m_worlds/Scroll View/Viewport/Content";
const std::string kLevelList = "UI/m_levels/levels_list/Scroll View/Viewport/Content";
// The template sits outside both list containers, so Children never takes it for an entry.
const std::string kLevelTemplate = "menu_templates/levels_list/level_item";

// Shared helpers for driving the menu by pointer, key or list position, and for cutting list
// entries out of the JSON dump. The helpers use ASSERT, which leaves only the helper: the test
// body carries on after a failed press.
class MenuScenario : public testing_support::FlowScenario {
 protected:
  void TearDown() override {
    // The screen size is static state that outlives a test, and the backdrop test leaves it at
    // 720x1280, so it is put back for whichever test runs next.
    engine::Screen::Set(1280, 720);
    FlowScenario::TearDown();
  }

  /// The menu as a player starts it, with the UI turn of the frame that pointers and keys go through.
  void LaunchMenu(const std::string& scene = "Menu") {
    Launch(scene);
    engine::Screen::Set(1280, 720);
    rt().AddSystem(std::make_unique<engine::UiSystem>(rt()));
    Frames(2);
  }
  // Dereferences the system that LaunchMenu adds, so call it only after LaunchMenu.
  engine::UiSystem& Ui() { return *rt().GetSystem<engine::UiSystem>(); }

  /// A pointer press and release on the object at `path`, then one frame.
  void Press(const std::string& path) {
    // The click is only queued here; the frame that follows delivers it. Tests that need several
    // clicks within one frame call QueueUiClick themselves.
    ASSERT_TRUE(engine::QueueUiClick(rt(), path, "test")) << path;
    Frames(1);
  }
  // The key is down for one frame and up for the next, so two calls with the same key count as two
  // presses and not as one long hold.
  void Key(engine::Key key) {
    rt().GetInput().SetKey(key, true);
    Frames(1);
    rt().GetInput().SetKey(key, false);
    Frames(1);
  }

  /// One entry of a list: the dump entries of its object and of everything below it, in dump order.
  /// (The entries of one list share their path, so each is cut out of the dump by position.)
  struct ListEntry {
    std::vector<json> objects;
    const json& Root() const { return objects.front(); }
    // A child that is not there gives a JSON null, and looking up keys in that null gives null
    // again, so the caller's comparison fails with a readable message instead of crashing.
    json Below(const std::string& child) const {
      const std::string want = Root()["path"].get<std::string>() + "/" + child;
      for (const json& object : objects)
        if (object["path"] == want) return object;
      return nullptr;
    }
  };
  // Relies on the dump listing a parent before its descendants. With container "C", the path
  // "C/world" has no further slash and opens a new entry; "C/world/lock" joins the entry opened
  // last. The next "C/world" opens another, although the path is the same.
  static std::vector<ListEntry> Children(const json& dump, const std::string& container) {
    std::vector<ListEntry> out;
    const std::string prefix = container + "/";
    for (const auto& object : dump["objects"]) {
      const std::string path = object["path"];
      if (path.rfind(prefix, 0) != 0) continue;
      if (path.find('/', prefix.size()) == std::string::npos) out.emplace_back();
      if (!out.empty()) out.back().objects.push_back(object);
    }
    return out;
  }
  // The entry's own object must carry a Button: the lookup runs on a const JSON object, where a
  // missing key is not allowed.
  static bool Pressable(const ListEntry& entry) {
    return entry.Root()["components"]["Button"]["interactable"];
  }

  // Picks the entry by position because siblings share a path. It calls the button directly,
  // without a pointer, so where the entry is drawn does not matter; the interactable check makes a
  // closed entry fail the test rather than be clicked.
  void PressListEntry(const std::string& container, size_t index) {
    engine::SceneObject* list = Object(container);
    ASSERT_NE(list, nullptr);
    ASSERT_LT(index, list->ChildCount());
    auto* button = list->Child(index)->GetComponent<engine::Button>();
    ASSERT_TRUE(button && button->interactable) << container << " entry " << index;
    button->Click();
    Frames(1);
  }
};

// Negative, so it cannot be confused with the 0 and 1 that the cases use as expected alpha values.
constexpr float kTemplateLook = -1;  // the star keeps the colour the template gives it

// What one level button should show. The id is its printed label, and stars[k] is the expected
// alpha of "star_" k+1, or kTemplateLook when the whole colour should equal the template's.
struct Item {
  std::string id;
  bool pressable;
  float stars[3];
};

// A level not yet open: not pressable, lock shown, and all three stars fully transparent.
Item Closed(const char* id) {
  return {id, false, {0, 0, 0}};
}

// Levels and worlds by their place in the catalog, which the cases read, so that a level added there
// changes nothing here.
struct Finished {
  // Both positions count from 0, while the labels on the buttons count from 1: {0, 1, 1} is the
  // first world's level "2" with 1 star.
  size_t world;
  size_t level;
  int stars;
};

struct WorldLook {
  bool counted;  // the entry shows "(earned/most)" after the name
  bool pressable;
};

// One saved progress and the lists it should produce. Stars from both finished and
// first_world_stars are added to the expected totals, so a case must not name the same first-world
// level in both, or it would be counted twice.
struct MenuCase {
  const char* label;
  std::vector<Finished> finished;
  std::vector<int> first_world_stars;  // for every level of the first world in order; the last repeats
  bool open_all_levels;
  std::vector<WorldLook> worlds;
  size_t levels_of;          // catalog position of the world whose level list is shown
  std::vector<Item> levels;  // some of its items, by their label
};

// With nine levels in the first world, the second case adds up to 3*4 + 2*3 + 1*2 = 20 stars. The
// fourth stores 0 stars everywhere and still expects the second world open: finishing the levels
// counts, not the stars. A finished level with 0 stars keeps the template look, whereas an
// unfinished one has transparent stars.
const MenuCase kMenuCases[] = {
    {"fresh save; a closed world's first level is still pressable",
     {},
     {},
     false,
     {{true, true}, {false, false}, {false, false}},
     2,
     {{"1", true, {0, 0, 0}}, Closed("2"), Closed("3"), Closed("4"), Closed("5")}},
    {"all of First try finished with 20 stars",
     {},
     {3, 3, 3, 3, 2, 2, 2, 1, 1},
     false,
     {{true, true}, {true, true}, {false, false}},
     1,
     {{"1", true, {0, 0, 0}}, Closed("2"), Closed("3")}},
    {"levels 1 and 2 finished with 3 and 1 stars",
     {{0, 0, 3}, {0, 1, 1}},
     {},
     false,
     {{true, true}, {false, false}, {false, false}},
     0,
     {{"1", true, {1, 1, 1}},
      {"2", true, {1, kTemplateLook, kTemplateLook}},
      {"3", true, {0, 0, 0}},
      Closed("4"),
      Closed("5"),
      Closed("6"),
      Closed("7"),
      Closed("8"),
      Closed("9")}},
    {"every level of First try stored with 0 stars",
     {},
     {0},
     false,
     {{true, true}, {true, true}, {false, false}},
     0,
     {{"1", true, {kTemplateLook, kTemplateLook, kTemplateLook}},
      {"2", true, {kTemplateLook, kTemplateLook, kTemplateLook}},
      {"9", true, {kTemplateLook, kTemplateLook, kTemplateLook}}}},
    {"after OpenAllLevels, a level that had 3 stars shows none earned",
     {{0, 0, 3}, {1, 1, 2}},
     {},
     true,
     {{true, true}, {true, true}, {true, true}},
     0,
     {{"1", true, {kTemplateLook, kTemplateLook, kTemplateLook}},
      {"5", true, {kTemplateLook, kTemplateLook, kTemplateLook}},
      {"9", true, {kTemplateLook, kTemplateLook, kTemplateLook}}}},
};

// Counted from the catalog, so the checks on OpenAllLevels still hold when a level is added.
size_t CatalogLevelCount(const sparkroll::DataManager& catalog) {
  size_t count = 0;
  for (const auto& world : catalog.worlds) count += world.levels.size();
  return count;
}

// GoogleTest finds this overload by argument type and prints the label instead of the raw bytes of
// the case.
void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << c.label;
}

class MenuLists : public MenuScenario, public ::testing::WithParamInterface<MenuCase> {};

// Puts the case's progress into the static save while the main panel is still up, then opens the
// world list and one level list and compares both with the dump. Expected names, totals and item
// counts are derived from the catalog.
TEST_P(MenuLists, ShowTheProgressOfTheSave) {
  const MenuCase& c = GetParam();
  SCOPED_TRACE(c.label);
  const sparkroll::DataManager catalog;
  // The loops below index the case's worlds by catalog position, so a catalog with another number
  // of worlds must stop the test here.
  ASSERT_EQ(catalog.worlds.size(), c.worlds.size());
  LaunchMenu();
  LevelStarsMap finished;
  std::vector<int> earned(catalog.worlds.size(), 0);
  // Keeps the save map and the expected star totals in step, whichever of the two star lists a
  // level comes from.
  const auto finish = [&](size_t world, size_t level, int stars) {
    finished.Set(catalog.worlds[world].levels[level].code, stars);
    earned[world] += stars;
  };
  for (const Finished& f : c.finished) finish(f.world, f.level, f.stars);
  for (size_t l = 0; l < catalog.worlds[0].levels.size() && !c.first_world_stars.empty(); ++l)
    finish(0, l, c.first_world_stars[std::min(l, c.first_world_stars.size() - 1)]);
  // Replaces the whole map, so nothing that the launch left there can mix with the case's
  // progress.
  SaveSystem::dataSave.levelsFinished = finished;
  if (c.open_all_levels) {
    Object("UI")->BroadcastMessage("OpenAllLevels");
    ASSERT_TRUE(SavedFile().levelsFinished);
    EXPECT_EQ(SavedFile().levelsFinished->size(), CatalogLevelCount(catalog))
        << "every catalog level, written at once";
    // OpenAllLevels overwrites earlier results with 0 stars: the 3 and 2 stars this case starts
    // with must vanish from the totals as well.
    std::fill(earned.begin(), earned.end(), 0);
  }

  Press("play_levels");
  json dump = Dump();
  EXPECT_FALSE(Entry(dump, "UI/m_main")["active"].get<bool>());
  EXPECT_TRUE(Entry(dump, "UI/m_worlds")["active"].get<bool>());
  const std::vector<ListEntry> worlds = Children(dump, kWorldList);
  ASSERT_EQ(worlds.size(), c.worlds.size());
  // One picture for each catalog world, in list order; it is indexed without a check, so a new
  // world needs an entry here too.
  const char* const pictures[] = {"Sprites/ui/world_1", "Sprites/ui/world_3", "Sprites/ui/world_2"};
  for (size_t w = 0; w < worlds.size(); ++w) {
    SCOPED_TRACE("world entry " + std::to_string(w));
    const sparkroll::DataWorld& world = catalog.worlds[w];
    // Three stars is the most a level gives, so nine levels make 27 and the second case expects "
    // (20/27)" after the name.
    const std::string most = std::to_string(3 * world.levels.size());
    const std::string text =
        world.name + (c.worlds[w].counted ? " (" + std::to_string(earned[w]) + "/" + most + ")" : "");
    EXPECT_EQ(worlds[w].Below("Text")["components"]["Text"]["text"], text);
    EXPECT_EQ(Pressable(worlds[w]), c.worlds[w].pressable);
    EXPECT_EQ(worlds[w].Below("lock")["active"], !c.worlds[w].pressable) << "a closed world shows its lock";
    EXPECT_EQ(worlds[w].Below("Image")["components"]["Image"]["sprite"], pictures[w]) << "by world id";
  }

  // Opens the level list by world id instead of pressing the world entry, because the first case
  // looks into the third world while that is closed.
  Game().showLevelsMenu(catalog.worlds[c.levels_of].id);
  Frames(1);
  dump = Dump();
  EXPECT_FALSE(Entry(dump, "UI/m_worlds")["active"].get<bool>());
  EXPECT_TRUE(Entry(dump, "UI/m_levels")["active"].get<bool>());
  const std::vector<ListEntry> items = Children(dump, kLevelList);
  // The extra item is the back button at index 0, which makes level n of the world item n.
  ASSERT_EQ(items.size(), catalog.worlds[c.levels_of].levels.size() + 1);
  EXPECT_EQ(items[0].Below("id_image/id")["components"]["Text"]["text"], "<");
  EXPECT_TRUE(Pressable(items[0])) << "the back item is pressable as its template is";

  // Read from the dump, so recolouring the template needs no change here. Its first star is the
  // reference for all three stars of an item.
  const json template_star = Entry(dump, kLevelTemplate + "/star_1")["components"]["Image"]["color"];
  for (const Item& want : c.levels) {
    SCOPED_TRACE("level " + want.id);
    // Searches by label, since a case lists only some levels, and starts past the back item.
    auto it = std::find_if(items.begin() + 1, items.end(), [&](const ListEntry& item) {
      return item.Below("id_image/id")["components"]["Text"]["text"] == want.id;
    });
    ASSERT_NE(it, items.end());
    EXPECT_EQ(Pressable(*it), want.pressable);
    EXPECT_EQ(it->Below("lock")["active"], !want.pressable);
    for (int k = 0; k < 3; ++k) {
      json color = it->Below("star_" + std::to_string(k + 1))["components"]["Image"]["color"];
      if (want.stars[k] == kTemplateLook) {
        EXPECT_EQ(color, template_star) << "star " << k + 1;
      } else {
        // Index 3 is alpha. Where a case gives a number, only alpha may differ from the template:
        // a level with 3 stars expects 1 on each star, an unfinished one 0, with red, green and
        // blue unchanged.
        EXPECT_EQ(color[3], want.stars[k]) << "star " << k + 1;
        for (int rgb = 0; rgb < 3; ++rgb) EXPECT_EQ(color[rgb], template_star[rgb]) << "star_1's colour";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuLists, ::testing::ValuesIn(kMenuCases));

// Walks from play into a level, back to the menu, then through both lists. The back item is tried
// by direct click and by pointer, since only the pointer also tests where it is drawn. Copies of
// the test level stand in for the two real levels that get loaded.
TEST_F(MenuScenario, ItsButtonsLeadIntoTheLevelsAndBackToTheMainPanel) {
  AddSceneCopy("Level_01_01", "Level_Test");
  AddSceneCopy("Level_01_02", "Level_Test");
  LaunchMenu();
  // Set after the launch and before play is pressed: with Level_01_01 as the last win, play must
  // load Level_01_02.
  SaveSystem::dataSave.lastWinLevelCode = "Level_01_01";
  SaveSystem::dataSave.levelsFinished->Set("Level_01_01", 2);
  json dump = Dump();
  EXPECT_EQ(Entry(dump, "UI/m_main/sparks")["components"]["Text"]["text"], "0");
  EXPECT_EQ(Entry(dump, "UI/m_main/version")["components"]["Text"]["text"],
            std::string("v") + deployment::kVersion);
  EXPECT_TRUE(Entry(dump, "UI/m_main")["active"].get<bool>());
  EXPECT_FALSE(Entry(dump, "UI/m_worlds")["active"].get<bool>()) << "the menu opens on its main panel";
  EXPECT_FALSE(Entry(dump, "UI/m_levels")["active"].get<bool>());

  Press("play");
  Frames(1);
  EXPECT_EQ(Dump()["scene"], "Level_01_02") << "play goes on after the level won last";

  Game().LoadLevel(std::string("Menu"));
  Frames(2);
  Press("play_levels");
  PressListEntry(kWorldList, 0);
  PressListEntry(kLevelList, 0);
  Frames(1);
  dump = Dump();
  EXPECT_EQ(dump["scene"], "Menu");
  EXPECT_TRUE(Entry(dump, "UI/m_main")["active"].get<bool>()) << "the back item reopens the main panel";

  Press("play_levels");
  PressListEntry(kWorldList, 0);
  Press(kLevelList + "/level_item");  // the back item is the first entry, hit where it is drawn
  Frames(1);
  EXPECT_EQ(Dump()["scene"], "Menu");
  Press("play_levels");
  PressListEntry(kWorldList, 0);
  // Index 0 is the back item, so 1 is the first level.
  PressListEntry(kLevelList, 1);
  Frames(1);
  dump = Dump();
  EXPECT_EQ(dump["scene"], "Level_01_01");
  EXPECT_EQ(Entry(dump, "GameManager")["components"]["GameManager"]["current_level_code"], "Level_01_01");
}

// Runs on a fresh save, where only the first world is open. Each step starts from the highlight
// the previous one left, so adding or removing a key press shifts everything after it.
TEST_F(MenuScenario, KeyboardNavigationMovesBetweenTheMenuButtonsAndPressesThem) {
  LaunchMenu();
  // Gives "none" when nothing is highlighted, so a lost highlight shows up as a plain text
  // mismatch.
  const auto highlighted = [this] {
    return Ui().Highlighted() ? Ui().Highlighted()->Owner().Path() : "none";
  };
  Key(engine::Key::kDown);
  EXPECT_EQ(highlighted(), "UI/m_main/play") << "the first button in reading order";
  Key(engine::Key::kDown);
  EXPECT_EQ(highlighted(), "UI/m_main/play_levels");
  Key(engine::Key::kDown);
  EXPECT_EQ(highlighted(), "UI/m_main/quit");
  Key(engine::Key::kUp);
  Key(engine::Key::kReturn);
  EXPECT_TRUE(Object("m_worlds")) << "Return pressed LEVELS";
  Key(engine::Key::kDown);
  Key(engine::Key::kDown);
  EXPECT_EQ(highlighted(), kWorldList + "/world") << "from the back arrow down to the open world";
  Key(engine::Key::kDown);
  EXPECT_EQ(highlighted(), kWorldList + "/world") << "closed worlds are passed over";
  Key(engine::Key::kReturn);
  EXPECT_TRUE(Object("m_levels"));
  // Pushes right several times over, to see that the highlight cannot leave the list. The check
  // below compares the direct parent, which the template does not share.
  for (int i = 0; i < 6; ++i) Key(engine::Key::kRight);
  ASSERT_NE(Ui().Highlighted(), nullptr);
  EXPECT_EQ(Ui().Highlighted()->Owner().Parent(), Object(kLevelList))
      << "the highlight stays on the level buttons, never on the template";
}

// With frames_between at 0, all presses are queued before a single frame runs; 30 frames are half
// a second of game time.
struct GestureCase {
  const char* label;
  int presses;
  int frames_between;
  bool opens;
};

void PrintTo(const GestureCase& c, std::ostream* os) {
  *os << c.label;
}

class Gesture : public MenuScenario, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(Gesture, OpensTheDeveloperScreenOnlyForARapidSeries) {
  const GestureCase& c = GetParam();
  SCOPED_TRACE(c.label);
  LaunchMenu();
  for (int i = 0; i < c.presses; ++i) {
    ASSERT_TRUE(engine::QueueUiClick(rt(), "m_main/logo", "test"));
    if (c.frames_between > 0) Frames(c.frames_between);
  }
  Frames(1);
  const json dump = Dump();
  EXPECT_EQ(dump["scene"], c.opens ? "Dev" : "Menu");
  // The exact count is compared only when no frames ran between the presses; otherwise the timer
  // would depend on their spacing.
  if (!c.opens && c.frames_between == 0) {
    EXPECT_EQ(Entry(dump, "UI")["components"]["UIActions"]["timer"], 10.0) << "counted, not past the target";
  }
}

// The expectations fit a timer that gains 1 for each press, loses 1 a second and opens the screen
// above 10. At two presses a second, 18 presses reach 18 - 17/2 = 9.5 and 20 reach 20 - 19/2 =
// 10.5. At one a second, the loss eats each gain.
const GestureCase kGestureCases[] = {
    {"ten presses at once", 10, 0, false},
    {"eleven presses at once", 11, 0, true},
    {"eleven presses a frame apart", 11, 1, true},
    {"two presses a second, eighteen of them", 18, 30, false},
    {"two presses a second, twenty of them", 20, 30, true},
    {"one press a second never gets there", 40, 60, false},
};

INSTANTIATE_TEST_SUITE_P(Menu, Gesture, ::testing::ValuesIn(kGestureCases));

// Gives the save known values, checks the text the tools print from them, then checks through the
// save file that the other tools write their changes.
TEST_F(MenuScenario, TheDeveloperScreenShowsTheDiagnosticsAndLeadsBackToTheMenu) {
  LaunchMenu("Dev");
  SaveSystem::dataSave.sparks = 12;
  SaveSystem::dataSave.tokenFirebase = "tok-42";
  Press("UI/tools/load_info");
  json dump = Dump();
  const std::string info = "Sparks=12\r\nFirebase token=tok-42\r\n";
  EXPECT_EQ(Entry(dump, "UI/info")["components"]["InputField"]["text"], info);
  EXPECT_FALSE(Entry(dump, "UI/info")["components"]["InputField"]["read_only"].get<bool>()) << "editable";
  const std::string log = Entry(dump, "UI/log/Viewport/Content/log_text")["components"]["Text"]["text"];
  // The expected text reads AdmLog at this moment, so nothing may be logged between the press and
  // this comparison.
  EXPECT_EQ(log, "AdmLog.Add:\r\n" + sparkroll::AdmLog::log() + "\r\n" + info + "\r\n\r\n\r\n");
  EXPECT_NE(log.find("GAME LOADED\r\n"), std::string::npos);

  Press("UI/tools/add_10");
  // The 12 sparks set above plus 10, read back from the save.
  EXPECT_EQ(SavedFile().sparks, 22);
  Press("UI/tools/open_all_levels");
  ASSERT_TRUE(SavedFile().levelsFinished);
  EXPECT_EQ(SavedFile().levelsFinished->size(), CatalogLevelCount(sparkroll::DataManager()));
  Press("UI/tools/menu");
  Frames(1);
  EXPECT_EQ(Dump()["scene"], "Menu");
}

}  // namespace

namespace {

// The order matters: the loop ends with reduced motion on, so the part after it starts from a
// backdrop at rest and can show that it starts moving without a new launch. The coverage check
// then needs that motion to sweep the whole drift.
TEST_F(MenuScenario, TheBackdropDriftsAndItsFirefliesWanderCoveringTheViewUnlessMotionIsReduced) {
  const std::vector<std::string> moving = {"backdrop/drift", "backdrop/drift/firefly_1",
                                           "backdrop/drift/firefly_5", "backdrop/drift/firefly_9"};
  // Finds the objects anew on each call, because the menu is launched twice and pointers from the
  // first launch would belong to the earlier scene.
  auto where = [&] {
    std::vector<engine::Vec3> at;
    for (const std::string& path : moving) at.push_back(Object(path)->Position());
    return at;
  };
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    sparkroll::GameSettings settings = sparkroll::SettingsStore::Current();
    settings.reduced_motion = reduced;
    // Changed before the launch, so this loop tests the setting a menu opens with; the change
    // after the loop tests one made while the menu runs.
    sparkroll::SettingsStore::Change(settings);
    LaunchMenu();
    const std::vector<engine::Vec3> before = where();
    // 90 frames are 1.5 seconds. With full motion each object must have moved more than 0.001
    // units by then, and with reduced motion none may have.
    Frames(90);
    const std::vector<engine::Vec3> after = where();
    for (size_t i = 0; i < moving.size(); ++i)
      EXPECT_EQ((after[i] - before[i]).Length() > 1e-3f, !reduced) << moving[i];
  }
  sparkroll::GameSettings settings = sparkroll::SettingsStore::Current();
  settings.reduced_motion = false;  // as the settings panel over the menu changes it
  sparkroll::SettingsStore::Change(settings);
  const std::vector<engine::Vec3> still = where();
  Frames(30);
  // A smaller threshold than above, since only half a second has passed.
  EXPECT_GT((where()[0] - still[0]).Length(), 1e-4f) << "the backdrop moves again";

  // Wherever the drift takes it, the backdrop covers the whole view at every window shape.
  const auto* camera = Object("backdrop")->GetComponent<engine::Camera>();
  engine::SceneObject* backdrop = Object("backdrop/drift/background");
  const engine::Vec2 size = backdrop->GetComponent<engine::SpriteRenderer>()->size;
  // Rounded up so that the one-second steps span the whole loop: a length of 23.5 s would give 24
  // steps.
  const int loop_seconds = static_cast<int>(
      std::ceil(Object("backdrop/drift")->GetComponent<engine::Animator>()->states.at(0).length));
  for (const engine::Vec2 screen :
       {engine::Vec2{1280, 720}, engine::Vec2{2400, 1080}, engine::Vec2{720, 1280}}) {
    engine::Screen::Set(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // The visible half size depends on the window's shape, so wide and tall windows each test a
    // different edge of the picture.
    const engine::Vec2 view = camera->HalfExtent(screen);
    for (int step = 0; step < loop_seconds; ++step) {
      Frames(60);  // a second at a time through the whole drift
      const engine::Vec3 centre = backdrop->Position();
      const float half_w = size.x / 2 * backdrop->LocalScale().x,
                  half_h = size.y / 2 * backdrop->LocalScale().y;
      // Half the view plus the drift offset must fit into half the scaled picture; abs covers both
      // sides at once. With a half view of 9 and an offset of 0.5, the picture needs a half width
      // of at least 9.5. Offsets are measured from the world origin, so the camera is taken to
      // look at it.
      ASSERT_LE(view.x + std::abs(centre.x), half_w)
          << screen.x << "x" << screen.y << " after " << step << " s";
      ASSERT_LE(view.y + std::abs(centre.y), half_h)
          << screen.x << "x" << screen.y << " after " << step << " s";
    }
  }
}

}  // namespace
