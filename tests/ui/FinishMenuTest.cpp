// The in-level display on the real level scaffold: the timer text and the finish menu's summary, the
// sparks bar's icon anchors and lighting (as drawn, too), and the star rating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CachedLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "scenarios/FlowScenario.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/settings/SettingsStore.h"
#include "src/ui/FinishPanel.h"
#include "src/ui/UICache.h"

namespace {

using sparkroll::GameManager;

// Starts each test one frame into a running Level_Test, with Game() and UICache ready to use. A
// test that needs other settings or an untouched level calls Launch again.
class FinishMenu : public testing_support::FlowScenario {
 protected:
  void SetUp() override {
    FlowScenario::SetUp();
    Launch("Level_Test");
    Frames(1);
  }
  /// The icons of the sparks bar, without those a rebuild has just removed.
  std::vector<engine::SceneObject*> Icons() {
    std::vector<engine::SceneObject*> icons;
    if (engine::SceneObject* bar = Object("UI/info/sparks"))
      for (const auto& child : bar->Children())
        if (!child->IsPendingDestroy()) icons.push_back(child.get());
    return icons;
  }
  /// Makes the scene hold exactly `count` active sparks, adding copies of the spark template.
  void SetSparkCount(int count) {
    std::vector<engine::SceneObject*> sparks = engine::FindAllWithTag("Spark");
    // Surplus sparks are switched off and missing ones are added at x = 30 + i, so the copies
    // stand side by side. Going from 1 spark to 11 adds ten of them, at x 31 to 40.
    for (size_t i = static_cast<size_t>(count); i < sparks.size(); ++i) sparks[i]->SetActive(false);
    for (int i = static_cast<int>(sparks.size()); i < count; ++i)
      engine::Instantiate(engine::TemplateRef{"elements/spark"}, engine::Vec3(30.0f + i, 5), 0);
  }
};

TEST_F(FinishMenu, TimerAndSummaryTexts) {
  struct Case {
    float time;
    std::optional<std::string> level_name;
    int saved_sparks;
    int level_sparks;
    const char* timer;
  };
  // Whole minutes are split off first and shown only from one minute up; the rest is then rounded
  // to milliseconds. So 119.9996 leaves 1 and 59.9996, which prints as 60.000. Saved and level
  // sparks stand side by side and are not summed: 7 and 1 print as 7(+1).
  const Case cases[] = {
      {0, "1", 0, 0, "0.000"},
      {5.5f, "2", 7, 1, "5.500"},
      {60, "3", 10, 2, "1:0.000"},
      {65.5f, "3", 25, 4, "1:5.500"},  // seconds are not padded to two digits
      {125, "9", 3, 11, "2:5.000"},
      {600, "1", 0, 0, "10:0.000"},
      {1.0625f, "1", 0, 0, "1.062"},  // 1062.5 ms: the tie goes to the even neighbour
      {1.1875f, "1", 0, 0, "1.188"},  // 1187.5 ms
      {2.0004f, "1", 0, 0, "2.000"},
      {59.9996f, "1", 0, 0, "60.000"},  // rounded after the minutes are split off
      {119.9996f, "1", 0, 0, "1:60.000"},
      {12.25f, std::nullopt, 4, 0, "12.250"},  // no level name: nothing printed for it
  };
  auto* label = sparkroll::UICache::instance->win_timer->GetComponent<engine::Text>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(GameManager::GetTimerStringByFloatTime(c.time), c.timer);
    GameManager& game = Game();
    game.level_time = c.time;
    game.current_level_name = c.level_name;
    game.sparksLevel = c.level_sparks;
    sparkroll::SaveSystem::dataSave.sparks = c.saved_sparks;
    // Hidden first, so that the check after the call proves that UpdateTimerSparksText itself
    // shows the label.
    sparkroll::UICache::instance->win_timer->SetActive(false);
    game.UpdateTimerSparksText(false);
    EXPECT_TRUE(sparkroll::UICache::instance->win_timer->ActiveSelf()) << "the summary shows itself";
    EXPECT_EQ(label->text, "Level " + c.level_name.value_or("") +
                               "\r\nSparks: " + std::to_string(c.saved_sparks) + "(+" +
                               std::to_string(c.level_sparks) + ")\r\nTime: " + c.timer);
  }
  // With true the text is emptied while the label object stays active.
  Game().UpdateTimerSparksText(true);
  EXPECT_EQ(label->text, "");
  EXPECT_TRUE(sparkroll::UICache::instance->win_timer->ActiveSelf());
}

TEST_F(FinishMenu, TheSparksBarGivesEachSparkATenthOfTheBarAndLightsOneIconPerSparkCollected) {
  struct Case {
    int sparks;
    float step;
    int collected;
  };
  // Icons are 0.1 wide and normally start 0.08 apart, so neighbours overlap by 0.02. At that step
  // 18 icons would end at 17 x 0.08 + 0.1 = 1.46, far outside the bar, so the step shrinks to 0.05
  // and they end at 0.95. The last case also collects 25 sparks with 18 icons: all are lit and no
  // icon is added.
  const Case cases[] = {{1, 0.08f, 0}, {11, 0.08f, 3}, {18, 0.05f, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sparks);
    SetSparkCount(c.sparks);
    Game().sparksLevel = c.collected;
    // No frame runs between the cases, so icons replaced by this rebuild can still hang under the
    // bar, marked for destruction. Icons() has to skip them or the count below would be too high.
    Game().SparksUIUpdateHard();
    EXPECT_EQ(Game().totalSparksOnLevel, c.sparks);
    const std::vector<engine::SceneObject*> icons = Icons();
    ASSERT_EQ(icons.size(), static_cast<size_t>(c.sparks));
    for (size_t i = 0; i < icons.size(); ++i) {
      const auto* rect = icons[i]->GetComponent<engine::RectTransform>();
      ASSERT_NE(rect, nullptr);
      EXPECT_NEAR(rect->anchor_min.x, c.step * static_cast<float>(i), 1e-6f) << i;
      EXPECT_NEAR(rect->anchor_max.x, c.step * static_cast<float>(i) + 0.1f, 1e-6f) << i;
      EXPECT_EQ(rect->anchor_min.y, 0.0f);
      EXPECT_EQ(rect->anchor_max.y, 1.0f);
      EXPECT_EQ(rect->offset_min, engine::Vec2(0, 0));
      EXPECT_EQ(rect->offset_max, engine::Vec2(0, 0));
      const float alpha = icons[i]->GetComponent<engine::Image>()->color.a;
      EXPECT_EQ(alpha, static_cast<int>(i) < c.collected ? 0.95f : 0.2f) << i;
    }
  }
  // The last icon always ends inside the bar: 0.9 at 11 sparks, 0.95 at 18.
  EXPECT_NEAR(Icons().back()->GetComponent<engine::RectTransform>()->anchor_max.x, 0.95f, 1e-6f);
}

TEST_F(FinishMenu, TheDrawnSparksBarLightsAsSparksAreCollected) {
  auto owned = std::make_unique<engine::Renderer>(rt(), engine::CreateSurfaceBackend(), false);
  // The reference is taken before the move, because owned is null once the runtime has the
  // renderer.
  engine::Renderer& renderer = *owned;
  rt().AddSystem(std::move(owned));
  auto draw = [&renderer] {
    renderer.DrawFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer.ReadPixels(rgba, w, h));
    return rgba;
  };
  auto largest_difference = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Finds the largest difference in a single colour channel. Pictures of different sizes start
    // at 256, above any real channel difference, so they cannot pass the small tolerance at the
    // end.
    int most = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
  };
  auto* layer = Object("UI/info/sparks")->GetComponent<engine::CachedLayer>();
  ASSERT_NE(layer, nullptr) << "the bar is drawn as one picture";
  Frames(60);  // past the scene's fade-in
  ASSERT_EQ(Game().sparksLevel, 0);
  // The game is not stepped between the three pictures, so only the lit icons and the layer switch
  // can account for a difference.
  const std::vector<uint8_t> unlit = draw();
  Game().AddLevelSparks(2);
  const std::vector<uint8_t> lit = draw();
  // With the layer off the icons are drawn directly, which gives the reference for the cached
  // picture. A cache not redrawn after AddLevelSparks would still show unlit icons and miss it by
  // far more than 3.
  layer->SetEnabled(false);
  const std::vector<uint8_t> lit_one_by_one = draw();
  EXPECT_GT(largest_difference(lit, unlit), 100) << "two icons lit";

  EXPECT_LE(largest_difference(lit, lit_one_by_one), 3)
      << "as each icon drawn alone shows it, but for rounding";
}

TEST_F(FinishMenu, StarsFollowTheShareOfTheLevelsSparks) {
  struct Case {
    int total;
    int collected;
    int stars;
  };
  // Collecting exactly the total gives three stars; otherwise reaching total / 2 in whole numbers
  // gives two, and less gives one. So 1 of 3 earns two because 3 / 2 is 1, and 0 of 1 earns two
  // because 1 / 2 is 0. An empty level counts as complete, while 11 of 10 is not equal and falls
  // back to two.
  const Case cases[] = {{10, 0, 1}, {10, 4, 1}, {10, 5, 2}, {10, 9, 2}, {10, 10, 3}, {10, 11, 2},
                        {3, 0, 1},  {3, 1, 2},  {3, 2, 2},  {1, 0, 2},  {0, 0, 3}};
  for (const Case& c : cases) {
    Game().totalSparksOnLevel = c.total;
    Game().sparksLevel = c.collected;
    EXPECT_EQ(Game().GetCirrentLevelStars(), c.stars) << c.collected << " of " << c.total;
  }
}

}  // namespace

namespace {

// A missing object reads as empty text, so the comparison fails with a message instead of a crash.
// An object that is found must have a Text component.
std::string TextAt(const std::string& path) {
  engine::SceneObject* object = engine::Find(path);
  return object ? object->GetComponent<engine::Text>()->text : "";
}

TEST_F(FinishMenu, TheHeadingAndTheContinueLabelSayWhatHappenedAndTheStarsOfAWinAppearOneByOne) {
  const std::string menu = "UI/finish_menu/";
  Game().Pause();
  Frames(1);
  EXPECT_EQ(TextAt(menu + "heading"), "PAUSED");
  EXPECT_EQ(TextAt(menu + "last_check_point/label"), "FROM\nCHECKPOINT");
  // Both pointers are read again after the menu was closed and a death reopened it, so this relies
  // on the buttons outliving the close.
  const auto* resume = Object(menu + "back")->GetComponent<engine::RectTransform>();
  const auto* paid = Object(menu + "last_check_point")->GetComponent<engine::RectTransform>();
  EXPECT_GT(resume->SizeDelta().x, paid->SizeDelta().x) << "resume is the big button on the pause menu";
  EXPECT_LT(resume->offset_min.x, paid->offset_min.x) << "and the first of the row";
  Click(menu + "back");
  Frames(1);

  PutBall(testing_support::level_test::kAboveSpikes, 30);
  EXPECT_EQ(TextAt(menu + "heading"), "OUCH!");
  EXPECT_FALSE(Object(menu + "last_check_point")->GetComponent<engine::Button>()->interactable);
  EXPECT_EQ(TextAt(menu + "last_check_point/label"), "Reach a checkpoint first");
  EXPECT_LT(resume->SizeDelta().x, paid->SizeDelta().x) << "the layout of a death is the usual one";

  // A new launch gives a level without the death above; resume and paid belong to the earlier one
  // and are not used from here on.
  Launch("Level_Test");
  Frames(1);
  PutBall(testing_support::level_test::kSparks[0]);
  PutBall(testing_support::level_test::kAboveExit, 30);  // one spark of three: one star
  ASSERT_TRUE(engine::Find(menu + "win_text"));
  EXPECT_EQ(engine::Find(menu + "heading"), nullptr) << "a win has its own caption";
  auto* panel = sparkroll::FinishPanelOf(engine::Find("UI/finish_menu"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->StarsShown(), 0) << "no star before the first interval, though time is stopped";
  // Frames run at 60 to the second, so this is one star interval. The cast cuts off fractions, and
  // the two extra frames make up for that.
  Frames(static_cast<int>(sparkroll::FinishPanel::kStarInterval * 60) + 2);
  EXPECT_EQ(panel->StarsShown(), Game().GetCirrentLevelStars());
  Frames(120);
  EXPECT_EQ(panel->StarsShown(), Game().GetCirrentLevelStars()) << "never more than were earned";
  EXPECT_EQ(Object(menu + "stars/0")->GetComponent<engine::Image>()->sprite.path, "sprites/ui/star_on");
  // The third star needs every spark of the level, and only one was picked up, so it stays off.
  EXPECT_EQ(Object(menu + "stars/2")->GetComponent<engine::Image>()->sprite.path, "sprites/ui/star_off");
}

}  // namespace

namespace {

TEST_F(FinishMenu, ADeathBurstsAndShakesTheCameraOverTheStoppedGameUnlessMotionIsReduced) {
  std::optional<engine::Vec3> at_rest;  // where the camera stays after the same death without a shake
  // Reduced motion must come first: its pass records at_rest, and the full-motion pass is measured
  // against it. In the other order the displacement check would demand a shake from the pass that
  // has none.
  for (const bool reduced : {true, false}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    sparkroll::GameSettings settings = sparkroll::SettingsStore::Current();
    settings.reduced_motion = reduced;
    sparkroll::SettingsStore::Change(settings);
    Launch("Level_Test");
    Frames(1);
    engine::SceneObject* camera = Object("CM vcam1");
    PutBall(testing_support::level_test::kAboveSpikes, 1);
    // Stepping single frames stops right at the death, while the shake is still running. If the
    // ball never dies, the loop gives up after 60 frames and the assertion below reports it.
    for (int i = 0; i < 60 && engine::Time::Scale() != 0; ++i) Frames(1);
    ASSERT_EQ(engine::Time::Scale(), 0.0f) << "the death stopped the game";
    // The component has to exist in both passes; reduced motion shows only in IsShaking.
    auto* shake = camera->GetComponent<engine::CameraShake>();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->IsShaking(), !reduced);
    Frames(2);
    engine::SceneObject* burst = engine::Find("death_burst");
    ASSERT_NE(burst, nullptr) << "the burst plays either way";
    EXPECT_GT(burst->GetComponent<engine::ParticleSystem>()->AliveCount(), 0);
    if (at_rest) {
      EXPECT_GT((camera->Position() - *at_rest).Length(), 0.01f) << "shaking";
    }
    // One second of frames with the time scale still at 0: the shake and the burst can end only if
    // they count unscaled time.
    Frames(60);
    EXPECT_FALSE(shake->IsShaking());
    if (at_rest) {
      EXPECT_LT((camera->Position() - *at_rest).Length(), 1e-5f)
          << "the shake leaves the camera where it was";
    } else {
      at_rest = camera->Position();
    }
    EXPECT_EQ(engine::Find("death_burst"), nullptr) << "the burst ran its course on unscaled time";
  }
}

}  // namespace

namespace {

TEST_F(FinishMenu, KeysLandOnTheMainButtonFirstStayInsideThePurchaseDialogAndEscapeClosesIt) {
  rt().AddSystem(std::make_unique<engine::UiSystem>(rt()));  // the UI turn that keys go through
  auto& ui = *rt().GetSystem<engine::UiSystem>();
  auto press = [this](engine::Key key) {
    // Down and up both arrive before the frame runs, so the tap counts only if the input keeps the
    // press until the UI turn. Releasing at once also makes a second press of the same key a new
    // one.
    rt().GetInput().SetKey(key, true);
    rt().GetInput().SetKey(key, false);  // a tap inside one frame
    Frames(1);
  };
  auto highlighted = [&ui]() -> std::string {
    const engine::Button* b = ui.Highlighted();
    return b ? b->Owner().Name() : "";
  };
  sparkroll::SaveSystem::dataSave.sparks = 100;
  // The ball must touch a checkpoint first, since the button that opens the dialog depends on one:
  // after a death without it, the button is not interactable.
  PutBall(testing_support::level_test::kCheckPoint);
  Game().Pause();
  Frames(1);
  press(engine::Key::kDown);
  EXPECT_EQ(highlighted(), "back") << "the first press lands on resume, not on the settings gear";

  Click("UI/finish_menu/last_check_point");
  Frames(1);
  ASSERT_TRUE(engine::Find("pay_for_check_point"));
  press(engine::Key::kDown);
  EXPECT_EQ(highlighted(), "sp_cost") << "the highlight moved into the dialog";
  // The walk tries all four directions, with Down twice in a row, to push the highlight over each
  // edge. Which button it lands on does not matter, only that the button is a direct child of the
  // dialog.
  for (const engine::Key key :
       {engine::Key::kRight, engine::Key::kDown, engine::Key::kRight, engine::Key::kUp, engine::Key::kLeft,
        engine::Key::kDown, engine::Key::kDown}) {
    press(key);
    const engine::SceneObject* at = ui.Highlighted() ? &ui.Highlighted()->Owner() : nullptr;
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->Parent()->Name(), "pay_for_check_point") << at->Name() << " lies outside the dialog";
  }
  press(engine::Key::kEscape);
  EXPECT_EQ(engine::Find("pay_for_check_point"), nullptr) << "Escape closes the dialog";
  EXPECT_TRUE(engine::Find("UI/finish_menu")) << "and only the dialog";
  // With the dialog gone, the same key now reaches the pause menu and closes that.
  press(engine::Key::kEscape);
  EXPECT_EQ(engine::Find("UI/finish_menu"), nullptr) << "the next one resumes";
}

}  // namespace
