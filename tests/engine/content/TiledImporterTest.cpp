// Tiled maps turned into scene objects, checked through the tree dump and the physics world.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/TiledMap.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/TreeDump.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One field for each kind of value that a map property can set, down to a single object reference
// and a list of them. Import registers the fields under the same names, and the JSON in the tests
// addresses them by those names.
struct Probe : Component {
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Color tint;
  Ref<SceneObject> target;
  std::vector<Ref<SceneObject>> list;
};

// Wraps the objects in a map with a single object layer. The default of 100 pixels per unit makes
// a world coordinate the pixel value over 100, with y negated. The reload test passes "[]" to
// leave the property out.
std::string Map(
    const std::string& objects,
    const std::string& map_props = R"([{"name": "pixels_per_unit", "type": "float", "value": 100}])") {
  return R"({"type": "map", "version": "1.8", "orientation": "orthogonal", "width": 40, "height": 20,
    "tilewidth": 32, "tileheight": 32, "properties": )" +
         map_props + R"(,
    "layers": [{"type": "objectgroup", "name": "objects", "visible": true, "opacity": 1, "x": 0, "y": 0,
                "objects": [)" +
         objects + "]}]}";
}

class TiledImporterTest : public testing_support::EngineFixture {
 protected:
  // The order matters: the runtime has to exist before Probe can be registered, and the type, the
  // template and the map file all have to be in place before the scene loads, because the load
  // reads them. The dump is taken at once, with no frame run. The load is checked with EXPECT
  // because gtest's ASSERT macros need a function returning void.
  nlohmann::json Import(const std::string& map_json) {
    StartRuntime({{"L", R"({"objects": [{"name": "map", "map": "levels/l.tmj"}]})"}});
    rt().GetRegistry()
        .Add<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("tint", &Probe::tint)
        .Field("target", &Probe::target)
        .Field("list", &Probe::list);
    // The collider gives a rectangle element something to pass its size to; the first test reads
    // it back from the dump.
    WriteTemplate("elements/probe", R"({"name": "probe", "components": [{"type": "Probe"},
        {"type": "BoxCollider2D", "is_trigger": true}]})");
    assets_.Write("levels/l.tmj", map_json);
    EXPECT_TRUE(rt().LoadSceneNow("L"));
    return engine::DumpTree(rt());
  }
  // Returns a pointer into `tree`, so the tree must outlive it; null when no object has the path.
  static const nlohmann::json* ObjectAt(const nlohmann::json& tree, const std::string& path) {
    for (const auto& o : tree["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
};

// Objects 1 and 4 are both unnamed probes: the first takes the plain name "probe", the second
// "probe_4". Object 3 has a class nobody registered, which costs only a log line while the others
// still load.
TEST_F(TiledImporterTest, ClassesFromTypeOrClassKeyAndUnknownOnesReported) {
  auto tree = Import(Map(R"(
    {"id": 1, "name": "", "type": "probe", "x": 100, "y": 200, "width": 0, "height": 0, "point": true, "rotation": 0, "visible": true},
    {"id": 2, "name": "named", "class": "Probe", "x": 300, "y": 100, "width": 200, "height": 100, "rotation": 0, "visible": true},
    {"id": 3, "name": "", "type": "dragon", "x": 0, "y": 0, "width": 10, "height": 10, "rotation": 0, "visible": true},
    {"id": 4, "name": "", "type": "probe", "x": 0, "y": 0, "width": 0, "height": 0, "point": true, "rotation": 0, "visible": false})"));
  const auto* first = ObjectAt(tree, "map/probe");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first)["position"], nlohmann::json({1.0, -2.0, 0.0})) << "y down pixels to y up units";
  const auto* named = ObjectAt(tree, "map/named");
  ASSERT_NE(named, nullptr) << "the class key of newer Tiled versions";
  // The centre is (300 + 200 / 2, 100 + 100 / 2) = (400, 150) pixels, so (4, -1.5) units.
  EXPECT_EQ((*named)["position"], nlohmann::json({4.0, -1.5, 0.0}))
      << "a rectangle element sits at its centre";
  EXPECT_EQ((*named)["components"]["BoxCollider2D"]["size"], nlohmann::json({2.0, 1.0}))
      << "and takes its size";
  const auto* hidden = ObjectAt(tree, "map/probe_4");
  ASSERT_NE(hidden, nullptr) << "a second unnamed copy gets its id";
  // An object invisible in the map is still created, but inactive.
  EXPECT_EQ((*hidden)["active"], false);
  EXPECT_TRUE(Log::Contains("map 'l': object 3: unknown class 'dragon'"));
}

// A property may name the field alone ("count") or with its component in front ("Probe.speed").
// Objects 6 and 7 come after the one that refers to them, so references can only be resolved once
// the whole map has been read.
TEST_F(TiledImporterTest, CustomPropertiesOfEveryKindSetFields) {
  auto tree = Import(Map(R"(
    {"id": 5, "name": "a", "type": "probe", "x": 0, "y": 0, "point": true, "rotation": 0, "visible": true, "properties": [
       {"name": "count", "type": "int", "value": 7}, {"name": "Probe.speed", "type": "float", "value": 2.5},
       {"name": "flag", "type": "bool", "value": true}, {"name": "label", "type": "string", "value": "hello"},
       {"name": "tint", "type": "color", "value": "#ff00ff00"}, {"name": "target", "type": "object", "value": 6},
       {"name": "list", "type": "string", "value": "#6 #7"}, {"name": "nonsense", "type": "int", "value": 1}]},
    {"id": 6, "name": "b", "type": "probe", "x": 100, "y": 0, "point": true, "rotation": 0, "visible": true},
    {"id": 7, "name": "c", "type": "probe", "x": 200, "y": 0, "point": true, "rotation": 0, "visible": true})"));
  const auto& f = (*ObjectAt(tree, "map/a"))["components"]["Probe"];
  EXPECT_EQ(f["count"], 7);
  EXPECT_EQ(f["speed"], 2.5);
  EXPECT_EQ(f["flag"], true);
  EXPECT_EQ(f["label"], "hello");
  // Alpha comes first: ff is alpha, then 00 red, ff green, 00 blue. Read as RGBA, the same text
  // would give (1, 0, 1, 0).
  EXPECT_EQ(f["tint"], nlohmann::json({0.0, 1.0, 0.0, 1.0})) << "#AARRGGBB";
  EXPECT_EQ(f["target"], "map/b") << "an object property references the later object";
  // A list is written as one string of '#' ids, and the order of the ids is kept.
  EXPECT_EQ(f["list"], nlohmann::json({"map/b", "map/c"}));
  EXPECT_TRUE(Log::Contains("map 'l': object 5: unknown property 'nonsense'"));
}

TEST_F(TiledImporterTest, GeometryBecomesStaticCollidersOnTheGroundLayer) {
  // A rotated rectangle, a concave polygon (an L) and a polyline.
  auto tree = Import(Map(R"(
    {"id": 10, "name": "", "type": "ground", "x": 0, "y": 1000, "width": 2000, "height": 100, "rotation": 0, "visible": true},
    {"id": 11, "name": "tilted", "type": "wall", "x": 3000, "y": 1000, "width": 400, "height": 40, "rotation": -30, "visible": true},
    {"id": 12, "name": "ell", "type": "ground", "x": 5000, "y": 1000, "rotation": 0, "visible": true,
     "polygon": [{"x": 0, "y": 0}, {"x": 300, "y": 0}, {"x": 300, "y": -100}, {"x": 100, "y": -100}, {"x": 100, "y": -300}, {"x": 0, "y": -300}]},
    {"id": 13, "name": "line", "type": "ground", "x": 7000, "y": 1000, "rotation": 0, "visible": true,
     "polyline": [{"x": 0, "y": 0}, {"x": 300, "y": 100}]},
    {"id": 14, "name": "art", "type": "decoration", "x": 0, "y": 0, "ellipse": true, "width": 100, "height": 50, "rotation": 0, "visible": true})"));
  // Unnamed geometry carries its id even when it is the first of its class.
  EXPECT_EQ((*ObjectAt(tree, "map/ground_10"))["layer"], 3);
  EXPECT_TRUE((*ObjectAt(tree, "map/ground_10"))["components"].contains("PolygonCollider2D"));
  EXPECT_TRUE((*ObjectAt(tree, "map/line"))["components"].contains("EdgeCollider2D"));
  EXPECT_FALSE((*ObjectAt(tree, "map/art"))["components"].contains("PolygonCollider2D"))
      << "decoration only draws";
  EXPECT_EQ((*ObjectAt(tree, "map/tilted"))["rotation"], 30.0) << "Tiled turns clockwise";

  const LayerMask ground = LayerMask::Of(3);
  // The ray goes from y = 5 down to y = -15. The ground's top edge is at 1000 pixels, so it is met
  // at y = -10.
  auto top = Physics2D::Raycast({10, 5}, {0, -1}, 20, ground);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, -10, 1e-3);
  // The rotated wall rises to the right from its pivot at (30, -10).
  auto tilted = Physics2D::Raycast({32, 5}, {0, -1}, 20, ground);
  ASSERT_TRUE(tilted);
  // The ray is 2 units right of the pivot, so the surface is at -10 + 0.577 * 2, about -8.85.
  EXPECT_NEAR(tilted->point.y, -10 + std::tan(30 * kDegToRad) * 2, 0.05f);
  // The ell's notch: above its short arm the ray falls to y = -9, beside the tall arm at x = 50.5.
  auto notch = Physics2D::Raycast({52, 5}, {0, -1}, 20, ground);
  ASSERT_TRUE(notch);
  // The notch proves that the concave outline is kept: a convex hull of the six points would be
  // met at y = -8 here.
  EXPECT_NEAR(notch->point.y, -9, 1e-3);
  auto arm = Physics2D::Raycast({50.5f, 5}, {0, -1}, 20, ground);
  ASSERT_TRUE(arm);
  // The tall arm ends 300 pixels above the object's y of 1000, at 700 pixels or y = -7.
  EXPECT_NEAR(arm->point.y, -7, 1e-3);
  auto line = Physics2D::Raycast({71.5f, 5}, {0, -1}, 20, ground);
  ASSERT_TRUE(line);
  // The line runs from (70, -10) to (73, -11); x = 71.5 is halfway.
  EXPECT_NEAR(line->point.y, -10.5f, 1e-3);
}

TEST_F(TiledImporterTest, AReloadReusesTheParsedMapUntilTheFileChanges) {
  const std::string probe_at =
      R"({"id": 1, "name": "p", "type": "probe", "x": X, "y": 0, "point": true, "rotation": 0, "visible": true})";
  // Works on a copy, so `probe_at` keeps its capital X placeholder for the next call.
  auto at = [&](const char* x) {
    std::string object = probe_at;
    return Map(object.replace(object.find('X'), 1, x), "[]");
  };
  const nlohmann::json first = Import(at("100"));
  // Holding this pointer keeps the first map alive, so a map parsed later cannot get the same
  // address and the pointer comparisons below stay meaningful.
  const std::shared_ptr<const TiledMap> map =
      rt().GetResources().ParsedMap("levels/l.tmj", at("100")).value();
  // Without this, the message expected below could be left over from the first load.
  Log::Clear();
  ASSERT_TRUE(rt().LoadSceneNow("L"));
  EXPECT_EQ(DumpTree(rt()), first) << "the reloaded level is the level first loaded";
  EXPECT_TRUE(Log::Contains("map 'l': no 'pixels_per_unit'")) << "and logs what the first load logged";
  EXPECT_EQ(rt().GetResources().ParsedMap("levels/l.tmj", at("100")).value(), map)
      << "from the map parsed then";

  assets_.Write("levels/l.tmj", at("300"));
  ASSERT_TRUE(rt().LoadSceneNow("L"));
  // 300 pixels at the default of 100 per unit. The dumped tree is a temporary, which lives until
  // the comparison is done.
  EXPECT_EQ((*ObjectAt(DumpTree(rt()), "map/p"))["position"], nlohmann::json({3.0, 0.0, 0.0}))
      << "an edited map is read again";
  EXPECT_NE(rt().GetResources().ParsedMap("levels/l.tmj", at("300")).value(), map);
}

}  // namespace
