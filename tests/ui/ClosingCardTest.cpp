// The closing card after the catalog's last level: it opens over the finish menu only after that win,
// counts what the whole game came to from the save, closes by its button or Escape, and leaves NEXT
// going to the first level as it always does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "scenarios/FlowScenario.h"
#include "src/data/DataManager.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/ui/ClosingCard.h"

namespace {

using sparkroll::SaveSystem;

const char* kCard = "UI/finish_menu/closing";

class ClosingCardTest : public testing_support::FlowScenario {
 protected:
  /// Plays the test level (copied under `code` before the first launch) as `code`, with `finished`
  /// levels and 7 sparks already saved, and wins it.
  void WinAs(const std::string& code, std::initializer_list<std::pair<const char*, int>> finished) {
    Launch(code);
    Frames(2);
    SaveSystem::dataSave.sparks = 7;
    for (const auto& [level, stars] : finished) SaveSystem::dataSave.levelsFinished->Set(level, stars);
    Object("GameManager")->BroadcastMessage("Win");
    Frames(1);
  }
  std::string CardText(const char* child) {
    engine::SceneObject* text = Object(std::string(kCard) + "/" + child);
    return text ? text->GetComponent<engine::Text>()->text : "";
  }
};

TEST_F(ClosingCardTest, OnlyTheCatalogsLastLevelOpensIt) {
  for (const char* code : {"Level_01_01", "Level_4", "Level_02_02", "Level_5"})
    AddSceneCopy(code, "Level_Test");
  for (const char* code : {"Level_01_01", "Level_4", "Level_02_02", "Level_Test"}) {
    WinAs(code, {});
    EXPECT_TRUE(engine::Find("UI/finish_menu")) << code;
    EXPECT_EQ(engine::Find(kCard), nullptr) << code << " is not the last level";
  }
  WinAs("Level_5", {});
  EXPECT_TRUE(engine::Find(kCard));
}

TEST_F(ClosingCardTest, ItCountsTheWholeCatalogFromTheSave) {
  // Level_Test holds 6 sparks: winning with none collected stores 1 star for Level_5. A code outside
  // the catalog counts for nothing.
  AddSceneCopy("Level_5", "Level_Test");
  WinAs("Level_5", {{"Level_01_01", 3}, {"Level_02_01", 2}, {"Level_4", 0}, {"Level_Test", 3}});
  EXPECT_EQ(CardText("title"), "THE LAST LEVEL, DONE!");
  EXPECT_EQ(CardText("totals"), "Levels: 4 / 17\nStars: 6 / 51\nSparks: 7");

  sparkroll::CatalogTotals all = sparkroll::CountCatalogTotals();
  EXPECT_EQ(all.levels, 17);
  for (const auto& world : sparkroll::DataManager::instance->worlds)
    for (const auto& level : world.levels) SaveSystem::dataSave.levelsFinished->Set(level.code, 3);
  all = sparkroll::CountCatalogTotals();
  EXPECT_EQ(all.finished, 17);
  EXPECT_EQ(all.stars, 51);
  EXPECT_EQ(sparkroll::ClosingTitle(all), "ALL WORLDS FINISHED!");
}

TEST_F(ClosingCardTest, ItClosesByItsButtonOrEscapeAndNextStillGoesToTheFirstLevel) {
  AddSceneCopy("Level_5", "Level_Test");
  WinAs("Level_5", {});
  rt().AddSystem(std::make_unique<engine::UiSystem>(rt()));  // the UI turn that keys go through
  auto& ui = *rt().GetSystem<engine::UiSystem>();
  auto press = [this](engine::Key key) {
    rt().GetInput().SetKey(key, true);
    rt().GetInput().SetKey(key, false);
    Frames(1);
  };
  press(engine::Key::kDown);
  ASSERT_NE(ui.Highlighted(), nullptr);
  EXPECT_EQ(ui.Highlighted()->Owner().Name(), "ok") << "the keys stay on the card";
  Click(std::string(kCard) + "/ok");
  EXPECT_EQ(engine::Find(kCard), nullptr);
  EXPECT_TRUE(engine::Find("UI/finish_menu")) << "the finish menu stays, with its buttons";

  engine::SceneObject* menu = engine::Find("UI/finish_menu");
  sparkroll::ClosingCardOf(menu)->Open(sparkroll::CountCatalogTotals());
  Frames(1);
  press(engine::Key::kEscape);
  EXPECT_EQ(engine::Find(kCard), nullptr) << "Escape closes it";
  EXPECT_EQ(engine::Find("UI/finish_menu"), menu);

  Click("UI/finish_menu/next");
  Frames(1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Level_01_01");
  EXPECT_EQ(SaveSystem::dataSave.lastWinLevelCode, "Level_5");
}

}  // namespace
