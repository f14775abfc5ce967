// The level checker over one level written to hold what it must report: ground too steep for the
// ball's ground probe and a wind zone too weak to lift the ball, each beside one that is fine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Tiled pixels, 100 to a unit, y down. A floor with two ramps on it (45° and 38°), two wind zones (one
// at the component's own force, one at the template's), and what every level needs.
constexpr const char* kMap = R"({"type": "map", "version": "1.8", "orientation": "orthogonal",
  "width": 80, "height": 30, "tilewidth": 50, "tileheight": 50,
  "properties": [{"name": "pixels_per_unit", "type": "float", "value": 100}],
  "layers": [{"id": 1, "type": "objectgroup", "name": "objects", "visible": true, "opacity": 1, "x": 0, "y": 0,
    "objects": [
      {"id": 1, "name": "floor", "type": "ground", "x": 0, "y": 1400, "width": 4000, "height": 100},
      {"id": 2, "name": "steep", "type": "ground", "x": 1000, "y": 1400, "width": 0, "height": 0,
       "polygon": [{"x": 0, "y": 0}, {"x": 300, "y": -300}, {"x": 300, "y": 0}]},
      {"id": 3, "name": "gentle", "type": "ground", "x": 1600, "y": 1400, "width": 0, "height": 0,
       "polygon": [{"x": 0, "y": 0}, {"x": 400, "y": -312.5}, {"x": 400, "y": 0}]},
      {"id": 4, "name": "weak", "type": "wind_up", "x": 2200, "y": 400, "width": 200, "height": 1000,
       "properties": [{"name": "force", "type": "float", "value": 10}]},
      {"id": 5, "name": "strong", "type": "wind_up", "x": 2600, "y": 400, "width": 200, "height": 1000},
      {"id": 6, "name": "", "type": "spawn", "x": 300, "y": 1400, "width": 0, "height": 0, "point": true},
      {"id": 7, "name": "", "type": "checkpoint", "x": 600, "y": 1400, "width": 0, "height": 0, "point": true},
      {"id": 8, "name": "", "type": "spark", "x": 800, "y": 1350, "width": 0, "height": 0, "point": true},
      {"id": 9, "name": "", "type": "win_zone", "x": 3800, "y": 1400, "width": 0, "height": 0, "point": true},
      {"id": 10, "name": "", "type": "waypoint", "x": 800, "y": 1400, "width": 0, "height": 0, "point": true,
       "properties": [{"name": "order", "type": "int", "value": 0}]},
      {"id": 11, "name": "", "type": "waypoint", "x": 3800, "y": 1400, "width": 0, "height": 0, "point": true,
       "properties": [{"name": "order", "type": "int", "value": 1}]}]}]})";

// Builds a throw-away assets folder around the real one: links to its entries, plus scenes, a map
// and a build list of its own. The constructor does all the work; the destructor removes the
// folder, so it must outlive the last read of anything inside, the checker's report included.
struct TempAssets {
  TempAssets() {
    // mkdtemp writes the unique suffix over the X's, so the template has to be a writable array,
    // not a string literal.
    char name[] = "/tmp/levelcheck-test-XXXXXX";
    root = mkdtemp(name);
    const fs::path real = SPARKROLL_ASSETS_DIR;
    // The scenes folder is not linked because this test writes its own files there; through a link
    // they would land in the source tree.
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "check");
    std::ofstream(root / "check" / "map.tmj") << kMap;
    std::ofstream(root / "scenes" / "Start.json") << R"({"objects": []})";
    std::ofstream(root / "scenes" / "Level_Check.json")
        << R"({"objects": [{"template": "level/scaffold", "name": "scaffold"}, {"name": "map", "map": "check/map.tmj"}]})";
    std::ifstream build_in(real / "scenes" / "build.json");
    std::string build{std::istreambuf_iterator<char>(build_in), {}};
    // Only the span from the key through the first closing bracket is replaced, so the rest of the
    // real build file is kept. With the key at 4 and the bracket at 20, 20 + 1 - 4 = 17 characters
    // go.
    const size_t from = build.find("\"scenes\"");
    const size_t to = build.find(']', from);
    build.replace(from, to + 1 - from, R"("scenes": ["Start", "Level_Check"])");
    std::ofstream(root / "scenes" / "build.json") << build;
  }
  // remove_all deletes symbolic links without following them, so the real assets stay.
  ~TempAssets() { fs::remove_all(root); }
  fs::path root;
};

TEST(LevelCheck, ReportsGroundTooSteepForTheGroundProbeAndWindTooWeakToLiftTheBall) {
  TempAssets assets;
  const std::string out = (assets.root / "out.txt").string();
  const std::string cmd =
      std::string(LEVELCHECK_PATH) + " " + assets.root.string() + " Level_Check > " + out + " 2>&1";
  const int raw = std::system(cmd.c_str());
  std::ifstream in(out);
  const std::string report{std::istreambuf_iterator<char>(in), {}};
  // system returns a wait status, not an exit code. An end by signal becomes -1, so a crash cannot
  // pass for the expected 1.
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << report;
  // The point is the middle of the steep edge: (1000, 1400) to (1300, 1100) gives (1150, 1250) in
  // pixels, which at 100 to a unit and with y turned up is (11.5, -12.5). It rises 300 over 300,
  // hence 45°.
  EXPECT_NE(report.find("ground at (11.500000, -12.500000) slopes 45°"), std::string::npos) << report;
  // The gentle ramp rises 312.5 over 400, and atan(0.78125) is about 38°.
  EXPECT_EQ(report.find("slopes 38°"), std::string::npos) << report;
  EXPECT_NE(report.find("the wind zone 'weak' pushes 16.000000 against the ball's weight 20.6"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("'strong'"), std::string::npos) << report;
}

}  // namespace
