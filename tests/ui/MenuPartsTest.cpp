// The small parts the menus are made of, each on a scene of its own: grid cells sized by the screen,
// the developer screen's info text, the promo rotation, and copying an authored entry template.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/runtime/TreeDump.h"
#include "engine/ui/Button.h"
#include "src/Register.h"
#include "src/ui/ObjectCopy.h"
#include "src/ui/UIActions.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

// Builds each scene from JSON written in the test and reads results back from the engine's tree
// dump, so the parts are checked through the fields they leave on the components.
class MenuParts : public testing_support::EngineFixture {
 protected:
  // The argument is pasted into a JSON array as it stands, so it must be one or more object
  // literals separated by commas. The game's components are registered before the load, because
  // the scene names their types.
  void Start(const std::string& objects) {
    StartRuntime({{"Scene", R"({"objects": [)" + objects + "]}"}});
    sparkroll::RegisterGameComponents(rt());
    ASSERT_TRUE(rt().LoadSceneNow("Scene"));
  }
  // Screen size and time scale are static and outlive a test. Without this reset the phone screen
  // or the stopped clock would carry over into the next one.
  void TearDown() override {
    engine::Screen::Set(1280, 720);
    engine::Time::SetScale(1);
  }
  /// The dump entry of the first object at `path`.
  json Entry(const std::string& path) {
    // The whole tree is dumped anew on each call, so the result is a snapshot: call again after
    // running frames.
    const json dump = engine::DumpTree(rt());
    for (const auto& object : dump["objects"])
      if (object["path"] == path) return object;
    ADD_FAILURE() << "no object " << path;
    return nullptr;
  }
};

TEST_F(MenuParts, GridCellsAreSharesOfTheScreenWhateverTheCanvasScale) {
  struct Case {
    const char* label;
    float reference_w, reference_h, match;
    int screen_w, screen_h;
    const char* percents;  // fields of GridLayoutGroupAutoSize, empty for the defaults
    float cell_w, cell_h, spacing_y;
  };
  // By default a cell takes 25 percent of each screen side and the rows 3 percent of its height.
  // With match 0.5 the canvas scale is the geometric mean of both ratios: 2400 / 1920 = 1.25 and
  // 1080 / 1080 = 1 give 1.118. The phone is then 2146.6 x 966 reference units, and 62 and 24
  // percent of that are 1330.9 and 231.8.
  const Case cases[] = {
      {"defaults on a 1080 x 1920 screen drawn 1:1", 1080, 1920, 0.5f, 1080, 1920, "", 270, 480, 57.6f},
      // Matching width, 1920 reference pixels span 1080 screen pixels: a quarter of the screen is still
      // 270 x 480 screen pixels, which the grid measures as 480 x 853.3 reference pixels.
      {"defaults, canvas scaled by 0.5625", 1920, 1080, 0, 1080, 1920, "", 480, 853.333f, 102.4f},
      {"the world rows on a phone in landscape", 1920, 1080, 0.5f, 2400, 1080,
       R"(, "width_percent": 62, "height_percent": 24, "spacing_percent": 3)", 1330.91f, 231.84f, 28.98f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Set before the scene loads, so that the canvas and the grid see this screen from their first
    // frame.
    engine::Screen::Set(c.screen_w, c.screen_h);
    // The percents text is pasted right behind the component's type, which is why a case that sets
    // fields begins with a comma.
    Start(R"({"name": "UI", "components": [{"type": "Canvas", "reference_resolution": [)" +
          std::to_string(c.reference_w) + ", " + std::to_string(c.reference_h) + R"(], "match": )" +
          std::to_string(c.match) + R"(}], "children": [
            {"name": "grid", "components": [{"type": "RectTransform"}, {"type": "GridLayoutGroup"},
                                            {"type": "GridLayoutGroupAutoSize")" +
          c.percents + "}]}]}");
    Frames(3);
    // Read from GridLayoutGroup, not from the auto-size component, to show that the sizes reached
    // the group that lays out the cells.
    const json grid = Entry("UI/grid")["components"]["GridLayoutGroup"];
    EXPECT_NEAR(grid["cell_size"][0].get<float>(), c.cell_w, 0.01f);
    EXPECT_NEAR(grid["cell_size"][1].get<float>(), c.cell_h, 0.01f);
    EXPECT_EQ(grid["spacing"][0].get<float>(), 0) << "columns get no spacing";
    EXPECT_NEAR(grid["spacing"][1].get<float>(), c.spacing_y, 0.01f);
  }
}

TEST(DevInfoText, ListsSparksTokenAndChannels) {
  using sparkroll::DevChannel;
  using sparkroll::UIActions;
  struct Case {
    int sparks;
    std::optional<std::string> token;
    std::vector<DevChannel> channels;
    const char* text;
  };
  // A missing token leaves its line in place with nothing after the equals sign, while an empty
  // channel list drops the heading line as well.
  const Case cases[] = {
      {12,
       "tok-42",
       {{"back_daily", "Daily reminder"}},
       "Sparks=12\r\nFirebase token=tok-42\r\nNotification channels:\r\nback_daily=>Daily reminder\r\n"},
      {12,
       "tok-42",
       {{"a", "A"}, {"b", "B"}},
       "Sparks=12\r\nFirebase token=tok-42\r\nNotification channels:\r\na=>A\r\nb=>B\r\n"},
      {0, std::nullopt, {}, "Sparks=0\r\nFirebase token=\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(UIActions::DevInfoText(c.sparks, c.token, c.channels), c.text);
}

TEST_F(MenuParts, ThePromoHelperTurnsWithGameTime) {
  Start(R"({"name": "logo", "components": [{"type": "_DevPromoHelper", "rotate_speed": 2}]})");
  // Sixty frames make one second, so a rotate_speed of 2 turns the logo by 2 x 10 degrees, in the
  // negative direction.
  Frames(60);
  EXPECT_NEAR(Entry("logo")["rotation"].get<float>(), -20, 0.01f) << "10 degrees per second per unit";
  engine::Time::SetScale(0);
  Frames(60);
  EXPECT_NEAR(Entry("logo")["rotation"].get<float>(), -20, 0.01f) << "stands while time is stopped";
}

TEST_F(MenuParts, ACopyOfAnAuthoredEntryHasItsTreeAndFieldsButNotItsRunTimeListeners) {
  // The entry carries values such as a tag, a scale, a colour, a hidden child and a disabled
  // image, so a field the copy left out would show up as a difference. Its click binding points at
  // UI, outside the copied tree.
  Start(R"({"name": "UI", "components": [{"type": "Canvas"}, {"type": "UIActions"}], "children": [
      {"name": "list", "components": [{"type": "RectTransform"}]},
      {"name": "item", "tag": "Entry", "position": [3, 4], "rotation": 15, "scale": [2, 2, 1], "components": [
         {"type": "RectTransform", "anchor_min": [0.1, 0.2], "offset_max": [40, 50]},
         {"type": "Image", "sprite": "sprites/ui/level_tile", "color": [0.5, 0.6, 0.7, 0.8]},
         {"type": "Button", "interactable": false, "on_click": [{"target": "UI", "operation": "AddSparks", "argument": 3}]}],
       "children": [
         {"name": "label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "7", "font_size": 50}]},
         {"name": "lock", "active": false, "components": [{"type": "Image", "enabled": false}]}]}]})");
  engine::SceneObject* source = engine::Find("UI/item");
  ASSERT_NE(source, nullptr);
  int source_clicks = 0;
  source->GetComponent<engine::Button>()->AddListener([&] { ++source_clicks; });

  engine::SceneObject* copy = sparkroll::CopyObject(*source, *engine::Find("UI/list"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), engine::Find("UI/list"));
  EXPECT_TRUE(copy->ActiveInHierarchy());
  const json dump = engine::DumpTree(rt());
  std::vector<json> originals, copies;
  for (const auto& object : dump["objects"]) {
    const std::string path = object["path"];
    // Finding the prefix at position 0 means the path starts with it, and the two prefixes exclude
    // each other. The lists are then compared index by index, so the dump must walk both trees in
    // the same order.
    if (path.rfind("UI/item", 0) == 0) originals.push_back(object);
    if (path.rfind("UI/list/item", 0) == 0) copies.push_back(object);
  }
  ASSERT_EQ(copies.size(), originals.size()) << "the whole tree";
  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(originals[i]["path"].get<std::string>());
    for (const char* key : {"name", "active", "tag", "layer", "scale", "components"})
      EXPECT_EQ(copies[i][key], originals[i][key]) << key;
  }
  // Position and rotation are left out of the dump comparison and checked here as local values,
  // relative to each object's own parent.
  EXPECT_EQ(copy->LocalPosition(), source->LocalPosition());
  EXPECT_EQ(copy->LocalRotation(), source->LocalRotation());

  auto* button = copy->GetComponent<engine::Button>();
  EXPECT_EQ(button->ListenerCount(), 0u) << "run-time listeners belong to the source";
  button->Click();
  EXPECT_EQ(source_clicks, 0);
  EXPECT_EQ(Entry("UI")["components"]["UIActions"]["timer"], 0.0);
  EXPECT_EQ(button->on_click.size(), 1u) << "the scene's bindings are copied";
  // The target lies outside the copied tree, so the copy must still point at the same UI object as
  // the source.
  EXPECT_EQ(button->on_click[0].target.Get(), engine::Find("UI"));
}

}  // namespace
