// The element test map and the stand-in first level, as shipped: every element template and every
// geometry class is in the test map, both maps import without a warning, and Tiled itself reads them
// (when Debian's tiled package, which is optional, is installed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "scenarios/FlowScenario.h"
#include "src/elements/Waypoint.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = SPARKROLL_ASSETS_DIR;

std::set<std::string> ClassesIn(const fs::path& map_path) {
  std::ifstream in(map_path);
  const nlohmann::json map = nlohmann::json::parse(in);
  std::set<std::string> classes;
  for (const auto& layer : map["layers"])
    for (const auto& object : layer["objects"])
      classes.insert(object.value("type", object.value("class", "")));
  return classes;
}

class TestMap : public testing_support::FlowScenario {};

TEST_F(TestMap, HoldsEveryElementTemplateAndEveryGeometryClass) {
  const std::set<std::string> classes = ClassesIn(kAssets / "levels" / "test_elements.tmj");
  for (const auto& entry : fs::directory_iterator(kAssets / "prefabs" / "elements"))
    if (entry.path().extension() == ".json") {
      EXPECT_TRUE(classes.count(entry.path().stem().string())) << entry.path().stem();
    }
  for (const char* geometry : {"ground", "wall", "decoration"})
    EXPECT_TRUE(classes.count(geometry)) << geometry;
}

TEST_F(TestMap, BothMapsImportWithoutAWarning) {
  for (const char* scene : {"Level_Elements", "Level_01_01"}) {
    SCOPED_TRACE(scene);
    engine::Log::Clear();
    Launch(scene);
    Frames(2);
    // What the map importer and the scene and template builders report; the managers' notices about
    // services a test run does not install are not about the map.
    for (const std::string& line : engine::Log::Lines())
      for (const char* reporter : {"warning: map '", "warning: scene ", "warning: template ", "error: "})
        EXPECT_NE(line.rfind(reporter, 0), 0u) << line;
    EXPECT_NE(engine::Find("map/win_zone"), nullptr);
    EXPECT_NE(engine::Find("Player"), nullptr);
    // The autopilot's route comes out in order, whatever order the map lists it in.
    const std::vector<sparkroll::Waypoint*> route = sparkroll::LevelRoute();
    ASSERT_GE(route.size(), 2u);
    for (size_t i = 0; i < route.size(); ++i) EXPECT_EQ(route[i]->order, static_cast<int>(i));
  }
}

TEST_F(TestMap, TiledRendersBothMaps) {
  if (std::system("command -v tmxrasterizer > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "tmxrasterizer not installed (Debian package 'tiled'); the maps were not opened in Tiled";
  const testing_support::TempDir out;
  for (const char* map : {"test_elements", "Level_01_01"}) {
    const std::string command = "QT_QPA_PLATFORM=offscreen tmxrasterizer '" +
                                (kAssets / "levels" / map).string() + ".tmj' '" + out.Str() + "/" + map +
                                ".png' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << map;
    EXPECT_TRUE(fs::exists(out.Path() / (std::string(map) + ".png"))) << map;
  }
}

}  // namespace
