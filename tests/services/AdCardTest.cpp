// The local ad card from its real template, over a scene whose own UI lies underneath: it covers
// the game, counts down on its label in unscaled time, and its skip button ends the ad as skipped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"

namespace {

using engine::ShowResult;

// Shows one ad through the local ad service and follows its card until it is skipped. SetUp writes
// the template before the runtime starts, loads a small scene with a button under the card, and
// initialises the service; the test then reads the card's label, advances frames and taps the skip
// button, while the callback collects outcomes in results.
class AdCardTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    engine::Screen::Set(1920, 1080);
    WriteTemplate("services/ad_card", testing_support::ReadAsset("prefabs/services/ad_card.json"));
    // The button stretches over the whole canvas, so a press anywhere would reach it if the card
    // did not take it first.
    StartRuntime({{"Level", R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "replay", "components": [
          {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "offset_min": [0, 0], "offset_max": [0, 0]},
          {"type": "Image"}, {"type": "Button"}]}]}]})"}});
    rt().AddSystem(std::make_unique<engine::UiSystem>(rt()));
    auto service = std::make_unique<engine::LocalAdService>();
    // The runtime takes ownership on the next line; this pointer only borrows.
    ads = service.get();
    rt().AddSystem(std::move(service));
    ASSERT_TRUE(rt().LoadSceneNow("Level"));
    ads->Initialize("4512876", false);
    Frames(1);
  }
  void TearDown() override {
    // The test stops time, and the scale is static, so later tests would otherwise run at zero.
    engine::Time::SetScale(1);
    engine::Screen::Set(1280, 720);
  }
  // Call it only while a card is up: Find returns null afterwards and is not checked here.
  std::string Countdown() const {
    return engine::Find("AdCard/panel/countdown")->GetComponent<engine::Text>()->text;
  }
  void TapAt(engine::Vec2 at) {
    rt().GetInput().QueuePointer({1, engine::PointerPhase::kDown, at});
    rt().GetInput().QueuePointer({1, engine::PointerPhase::kUp, at});
    Frames(1);
  }

  engine::LocalAdService* ads = nullptr;
  std::vector<ShowResult> results;
};

TEST_F(AdCardTest, CoversTheGameCountsDownAndSkips) {
  // Drops what SetUp logged, so that any line found below comes from showing the card.
  engine::Log::Clear();
  ads->Show("ReplayFromLastPoint", {[this](ShowResult r) { results.push_back(r); }});
  EXPECT_TRUE(engine::Log::Lines().empty())
      << "every key of the template is known: " << engine::Log::Lines().front();
  EXPECT_EQ(Countdown(), "Reward in 5");
  auto* ui = rt().GetSystem<engine::UiSystem>();
  // The centre of the 1920x1080 screen, where the panel and the replay button both lie.
  EXPECT_EQ(ui->HitTest({960, 540}), engine::Find("AdCard/panel"))
      << "the game's UI underneath gets no presses";

  engine::Time::SetScale(0);  // the finish menu's pause
  // One frame more than a second at 60 frames a second, so rounding cannot leave the label at 5.
  Frames(61);
  EXPECT_EQ(Countdown(), "Reward in 4");
  EXPECT_TRUE(results.empty());

  TapAt(engine::ScreenRectOf(*engine::Find("AdCard/panel/skip")).Center());
  // Comparing the whole list also proves that the callback ran just once.
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::kSkipped}));
  Frames(1);
  EXPECT_EQ(engine::Find("AdCard"), nullptr);
}

}  // namespace
