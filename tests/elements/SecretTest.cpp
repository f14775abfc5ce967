// Secret areas: one "secret_found" per area and scene load, with the fallback label for an area the
// scene author left unlabelled.
#include <gtest/gtest.h>

#include "elements/LevelFixture.h"
#include "engine/core/Log.h"
#include "src/elements/AnalEvent.h"
#include "src/game/GameManager.h"

namespace {

using namespace elements_testing;
using nlohmann::json;
using sparkroll::GameManager;

class Secrets : public LevelFixture {
 protected:
  // Sets the ball inside the area and then back near the spawn, with two ticks at each place, so
  // that every call is a separate entry into the area.
  void Pass(engine::Vec2 at) {
    PutBall(at);
    Ticks(2);
    PutBall({-15, 0.5f});
    Ticks(2);
  }
  std::vector<std::string> ReportedNames() const {
    std::vector<std::string> names;
    // Relies on the label being the first parameter of the event; the elapsed time checked further
    // down is the second.
    for (const auto& e : analytics.Named("secret_found")) names.push_back(e.parameters[0]["value"]);
    return names;
  }
};

TEST_F(Secrets, EachAreaReportsOncePerSceneLoadAndAnUnlabelledOneUsesSceneIndexAndPosition) {
  // The fallback label takes the centre of the box: (11.5 + 13.5) / 2 = 12.5 and (2.25 + 4.25) / 2
  // = 3.25.
  StartLevel(Box("secret", 11.5f, 2.25f, 13.5f, 4.25f, {}, "unlabelled") + ", " +
             Box("secret", 19, 0, 21, 2, {{"label", "string", "moon ledge"}}, "labelled"));
  EXPECT_EQ(MapObject("unlabelled")->GetComponent<sparkroll::AnalEvent>()->label, "Level_T (#1) 12.5x3.25")
      << "scene, its build index, and the area's x and y";
  EXPECT_TRUE(engine::Log::Contains("Not set label for custom analytics event"));
  EXPECT_TRUE(engine::Log::Contains("map/unlabelled")) << "a second line names the area";

  // 41.5 is exact in binary, so the float survives the trip into JSON and can be compared for
  // equality.
  GameManager::instance->level_time = 41.5f;
  // Three passes give two names, because the second pass through the same area adds nothing.
  Pass({12.5f, 3.25f});
  Pass({12.5f, 3.25f});
  Pass({20, 1});
  ASSERT_EQ(ReportedNames(), (std::vector<std::string>{"Level_T (#1) 12.5x3.25", "moon ledge"}));
  const json first = analytics.Named("secret_found")[0].parameters;
  EXPECT_EQ(first[1], (json{{"name", "time_elapsed"}, {"type", "float"}, {"value", 41.5}}))
      << "the level time when the ball came in";

  GameManager::instance->LoadLevelCheckPointUsingSparks();  // a continue: the scene is loaded again
  Ticks(2);
  // The analytics record outlives the reload, so this one pass brings the earlier two reports to
  // three.
  Pass({20, 1});
  EXPECT_EQ(ReportedNames().size(), 3u) << "a new scene load reports again";
}

}  // namespace
