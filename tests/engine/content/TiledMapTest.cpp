/*
 * Parses Tiled map JSON and checks the resulting structures, their conversion to world units and
 * the messages logged on the way. The helpers nest JSON text, objects inside a layer inside a map,
 * and a table pairs each text with a function that inspects the result. Damage inside a map costs
 * a warning and a default value or a dropped item, whereas malformed JSON or a map without layers
 * yields a failed result. The second test takes the same path through a file on disk. Both tests
 * share the global log, so they clear it before reading and lift the quiet mode at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/TiledMap.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Ends in a comma because Map puts "layers" straight after it; a replacement that adds keys must
// do the same. The value 50 differs from the default of 100, so a reader that ignored the property
// would fail the coordinate checks.
constexpr std::string_view kPpu50 =
    R"("properties": [{"name": "pixels_per_unit", "type": "float", "value": 50}],)";

// Width and height differ for both the map and its tiles, so that swapping them shows up in the
// first case.
std::string Map(const std::string& layers, std::string_view map_keys = kPpu50) {
  return R"({"type": "map", "tiledversion": "1.8.2", "orientation": "orthogonal", "width": 20, "height": 10,
             "tilewidth": 32, "tileheight": 16, "backgroundcolor": "#ff203040", )" +
         std::string(map_keys) + R"("layers": [)" + layers + "]}";
}

// Puts the objects in one layer called "Objects", the name that warnings about objects without an
// id refer to.
std::string Objects(const std::string& objects, std::string_view map_keys = kPpu50) {
  return Map(R"({"type": "objectgroup", "name": "Objects", "objects": [)" + objects + "]}", map_keys);
}

// Returns a reference into `r`, valid as long as the result is. On a mismatch it records a failure
// and hands back an empty object, so the caller's checks can go on; an ASSERT could not be used in
// a function that returns a value.
const TiledObject& OnlyObject(const Result<TiledMap>& r) {
  static const TiledObject kNone;
  if (!r.ok() || r->object_layers.size() != 1 || r->object_layers[0].objects.size() != 1) {
    ADD_FAILURE() << "expected one layer holding one object " << r.error();
    return kNone;
  }
  return r->object_layers[0].objects[0];
}

// The tolerance absorbs float rounding from the division by pixels per unit and from rotation.
void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// `check` takes the whole Result rather than the map, so a case can also expect the parse to fail.
struct MapCase {
  std::string label;
  std::string json;
  std::function<void(const Result<TiledMap>&)> check;
};

TEST(TiledMap, ReadsFixtureMaps) {
  const std::vector<MapCase> cases = {
      {"map fields; class from type or class", Objects(R"(
           {"id": 1, "name": "a", "type": "Spark", "x": 0, "y": 0},
           {"id": 2, "type": "", "class": "Coin", "x": 0, "y": 0},
           {"id": 3, "class": "Gate", "x": 0, "y": 0, "width": 64, "height": 32})"),
       [](const Result<TiledMap>& r) {
         // A failed ASSERT leaves only this lambda; the loop still runs the remaining cases.
         ASSERT_TRUE(r.ok()) << r.error();
         // The name comes from the second argument of ReadTiledMap; the JSON has none.
         EXPECT_EQ(r->name, "Level_Test");
         EXPECT_EQ(r->width, 20);
         EXPECT_EQ(r->height, 10);
         EXPECT_EQ(r->tile_width, 32);
         EXPECT_EQ(r->tile_height, 16);
         EXPECT_EQ(r->orientation, "orthogonal");
         ASSERT_TRUE(r->background_color.has_value());
         EXPECT_EQ(*r->background_color, (Color{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1}));
         EXPECT_FLOAT_EQ(r->pixels_per_unit, 50);
         ASSERT_EQ(r->object_layers.size(), 1u);
         const auto& objects = r->object_layers[0].objects;
         ASSERT_EQ(objects.size(), 3u);
         EXPECT_EQ(objects[0].class_name, "Spark");
         EXPECT_EQ(objects[0].name, "a");
         EXPECT_EQ(objects[1].class_name, "Coin");
         EXPECT_EQ(objects[2].class_name, "Gate");
         EXPECT_EQ(objects[2].kind, TiledObjectKind::kRectangle);
         // Half of 64 by 32 pixels is (32, 16), which over 50 with y negated is (0.64, -0.32).
         ExpectNear(TiledObjectWorldCenter(objects[2], 50), {0.64f, -0.32f});
         EXPECT_FALSE(Log::Contains("warning"));
       }},
      {"rotated polygon", Objects(R"({"id": 4, "x": 100, "y": 200, "rotation": 90,
           "polygon": [{"x": 0, "y": 0}, {"x": 50, "y": 0}, {"x": 50, "y": 20}]})"),
       [](const Result<TiledMap>& r) {
         const TiledObject& o = OnlyObject(r);
         EXPECT_EQ(o.kind, TiledObjectKind::kPolygon);
         // Tiled measures rotation clockwise with y down, the world counter-clockwise with y up,
         // so the sign flips.
         EXPECT_FLOAT_EQ(TiledRotationToWorld(o.rotation), -90);
         // Clockwise on screen: +x of the object points down the screen, +y points left.
         const auto world = TiledObjectWorldPoints(o, r->pixels_per_unit);
         // The points turn about the object's own position, (100, 200). The last one, (50, 20),
         // becomes (-20, 50), so it lands at (80, 250) pixels, which is (1.6, -5) units.
         ASSERT_EQ(world.size(), 3u);
         ExpectNear(world[0], {2, -4});
         ExpectNear(world[1], {2, -5});
         ExpectNear(world[2], {1.6f, -5});
       }},
      {"polyline",
       Objects(R"({"id": 5, "x": 10, "y": 20, "polyline": [{"x": 0, "y": 0}, {"x": 100, "y": -50}]})"),
       [](const Result<TiledMap>& r) {
         const TiledObject& o = OnlyObject(r);
         EXPECT_EQ(o.kind, TiledObjectKind::kPolyline);
         const auto world = TiledObjectWorldPoints(o, 50);
         // Points are relative to the object: (10 + 100, 20 - 50) is (110, -30) pixels, or (2.2,
         // 0.6) units.
         ASSERT_EQ(world.size(), 2u);
         ExpectNear(world[0], {0.2f, -0.4f});
         ExpectNear(world[1], {2.2f, 0.6f});
       }},
      {"ellipse", Objects(R"({"id": 6, "x": 0, "y": 0, "width": 100, "height": 50, "ellipse": true})"),
       [](const Result<TiledMap>& r) {
         const TiledObject& o = OnlyObject(r);
         EXPECT_EQ(o.kind, TiledObjectKind::kEllipse);
         ExpectNear(TiledObjectWorldCenter(o, 50), {1, -0.5f});
         // Asks for 16 points with no layer offset. The half axes are 1 and 0.5 units, so each
         // point must satisfy dx² + 4 * dy² = 1.
         const auto world = TiledObjectWorldPoints(o, 50, {}, 16);
         ASSERT_EQ(world.size(), 16u);
         for (Vec2 p : world)
           EXPECT_NEAR((p.x - 1) * (p.x - 1) + (p.y + 0.5f) * (p.y + 0.5f) * 4, 1.0f, 1e-4f);
       }},
      {"point", Objects(R"({"id": 7, "name": "wp", "type": "Waypoint", "x": 150, "y": -50, "point": true,
           "properties": [{"name": "order", "type": "int", "value": 3}]})"),
       [](const Result<TiledMap>& r) {
         const TiledObject& o = OnlyObject(r);
         EXPECT_EQ(o.kind, TiledObjectKind::kPoint);
         ExpectNear(TiledObjectWorldCenter(o, 50), {3, 1});
         // A point has a position but no outline.
         EXPECT_TRUE(TiledObjectWorldPoints(o, 50).empty());
         const TiledProperty* order = FindTiledProperty(o.properties, "order");
         ASSERT_NE(order, nullptr);
         EXPECT_EQ(order->int_value, 3);
       }},
      {"every property kind", Objects(R"({"id": 8, "x": 0, "y": 0, "properties": [
           {"name": "s", "type": "string", "value": "hi"},
           {"name": "i", "type": "int", "value": -4},
           {"name": "bad", "type": "int", "value": "seven"},
           {"name": "f", "type": "float", "value": 2},
           {"name": "b", "type": "bool", "value": true},
           {"name": "argb", "type": "color", "value": "#80ff0000"},
           {"name": "rgb", "type": "color", "value": "#00FF00"},
           {"name": "unset", "type": "color", "value": ""},
           {"name": "notcolor", "type": "color", "value": "red"},
           {"name": "path", "type": "file", "value": "../sprites/ball.svg"},
           {"name": "target", "type": "object", "value": 12},
           {"name": "weird", "type": "vector", "value": 1},
           {"name": "spring", "type": "class", "propertytype": "Spring",
            "value": {"strength": 2.5, "label": "x", "inner": {"on": true, "count": 3}}}]})"),
       [](const Result<TiledMap>& r) {
         const auto& props = OnlyObject(r).properties;
         std::vector<std::string> names;
         for (const auto& p : props) names.push_back(p.name);
         // Properties that cannot be read ("bad", "notcolor", "weird") are dropped and the rest
         // keep their order, which the indices below rely on.
         EXPECT_EQ(names, (std::vector<std::string>{"s", "i", "f", "b", "argb", "rgb", "unset", "path",
                                                    "target", "spring"}));
         // Must be an ASSERT: the lines below index up to 9, and the EXPECT above does not stop on
         // a mismatch.
         ASSERT_EQ(props.size(), 10u);
         EXPECT_EQ(props[0].text, "hi");
         EXPECT_EQ(props[1].type, TiledPropertyType::kInt);
         EXPECT_EQ(props[1].int_value, -4);
         EXPECT_EQ(props[2].type, TiledPropertyType::kFloat);
         // The JSON value is the integer 2; the declared type decides, not the way the number is
         // written.
         EXPECT_DOUBLE_EQ(props[2].float_value, 2.0);
         EXPECT_TRUE(props[3].bool_value);
         EXPECT_EQ(props[4].color, (Color{1, 0, 0, 128 / 255.0f}));
         EXPECT_EQ(props[5].color, (Color{0, 1, 0, 1}));
         EXPECT_EQ(props[6].color, (Color{0, 0, 0, 0}));
         EXPECT_EQ(props[7].type, TiledPropertyType::kFile);
         EXPECT_EQ(props[7].text, "../sprites/ball.svg");
         EXPECT_EQ(props[8].type, TiledPropertyType::kObject);
         // The reader stores just the id of the referenced object, here one that the map does not
         // even hold.
         EXPECT_EQ(props[8].int_value, 12);
         // Members of a class value carry no type of their own, so it is taken from the JSON
         // value: 2.5 gives a float, 3 an int, and a nested object has members again.
         const TiledProperty& spring = props[9];
         EXPECT_EQ(spring.class_type, "Spring");
         ASSERT_EQ(spring.members.size(), 3u);
         EXPECT_EQ(spring.members[0].name, "strength");
         EXPECT_EQ(spring.members[0].type, TiledPropertyType::kFloat);
         EXPECT_EQ(spring.members[1].text, "x");
         const TiledProperty* count = FindTiledProperty(spring.members[2].members, "count");
         ASSERT_NE(count, nullptr);
         EXPECT_EQ(count->type, TiledPropertyType::kInt);
         EXPECT_EQ(count->int_value, 3);
         EXPECT_TRUE(Log::Contains("map 'Level_Test': object 8: property 'bad': expected int, got a string"));
         EXPECT_TRUE(Log::Contains("object 8: property 'notcolor': 'red' is not a colour"));
         EXPECT_TRUE(Log::Contains("object 8: property 'weird': unknown type 'vector'"));
       }},
      {"nested group, tile layer, tile object", Map(R"(
           {"type": "tilelayer", "name": "Tiles", "data": []},
           {"type": "group", "name": "Outer", "offsetx": 10, "offsety": 5, "opacity": 0.5, "visible": false,
            "layers": [{"type": "objectgroup", "name": "Inner", "offsetx": 1, "offsety": 1, "opacity": 0.5,
                        "properties": [{"name": "kind", "type": "string", "value": "deco"}],
                        "objects": [{"id": 9, "x": 0, "y": 0, "gid": 2147483653, "width": 32, "height": 32}]}]},
           {"type": "objectgroup", "name": "Top", "objects": []})"),
       [](const Result<TiledMap>& r) {
         ASSERT_TRUE(r.ok()) << r.error();
         // The group is flattened and the tile layer left out, but an object layer without objects
         // is kept.
         ASSERT_EQ(r->object_layers.size(), 2u);
         const TiledObjectLayer& inner = r->object_layers[0];
         EXPECT_EQ(inner.name, "Inner");
         EXPECT_EQ(inner.path, "Outer/Inner");
         // The layer says nothing about visibility itself; it is hidden because its group is.
         // Opacities multiply (0.5 * 0.5) and offsets add up (10 + 1, 5 + 1), still in pixels.
         EXPECT_FALSE(inner.visible);
         EXPECT_FLOAT_EQ(inner.opacity, 0.25f);
         EXPECT_EQ(inner.offset, (Vec2{11, 6}));
         ASSERT_NE(FindTiledProperty(inner.properties, "kind"), nullptr);
         ASSERT_EQ(inner.objects.size(), 1u);
         const TiledObject& tile = inner.objects[0];
         EXPECT_EQ(tile.kind, TiledObjectKind::kTile);
         // 2147483653 is 0x80000005: the top bit is the horizontal flip flag and has to be masked
         // off to leave tile 5. With a 32 by 32 tile at (0, 0), the centre is (16, -16) pixels,
         // and the offset (11, 6) moves it to (27, -10).
         EXPECT_EQ(tile.gid, 5u);
         EXPECT_TRUE(tile.flip_horizontal);
         EXPECT_FALSE(tile.flip_vertical || tile.flip_diagonal);
         // A tile hangs above its (x, y): its centre is half a tile up, then the layer offset applies.
         ExpectNear(TiledObjectWorldCenter(tile, 50, inner.offset), {0.54f, 0.2f});
         EXPECT_EQ(r->object_layers[1].name, "Top");
         // The hidden group before it must not affect a layer outside that group.
         EXPECT_TRUE(r->object_layers[1].visible);
         EXPECT_TRUE(Log::Contains("map 'Level_Test': layer 'Tiles': tilelayer ignored"));
       }},
      {"malformed objects", Objects(R"(
           {"id": 17, "x": "oops", "y": 0},
           {"x": 1, "y": 1},
           5,
           {"id": 18, "x": 0, "y": 0, "polygon": [{"x": 0}]},
           {"id": 19, "x": 1, "y": 2, "visible": "yes", "width": "wide"})"),
       [](const Result<TiledMap>& r) {
         // Bad objects do not fail the map. A wrong 'x', a missing id, a value that is no object
         // or a broken polygon drops the object; a wrong 'visible' or 'width' just falls back to
         // its default, so object 19 alone is left.
         EXPECT_TRUE(r.ok());
         const TiledObject& o = OnlyObject(r);
         EXPECT_EQ(o.id, 19);
         EXPECT_TRUE(o.visible);
         EXPECT_EQ(o.width, 0);
         EXPECT_EQ(o.y, 2);
         // Objects without a usable id are reported by their place in the layer, and polygon
         // points likewise, both counted from 1.
         for (const char* line :
              {"map 'Level_Test': object 17: 'x' should be a number, got a string; object skipped",
               "map 'Level_Test': layer 'Objects': object #2 has no valid 'id'",
               "layer 'Objects': object #3 should be an object, got an integer",
               "map 'Level_Test': object 18: polygon point #1 is not {x, y}",
               "map 'Level_Test': object 19: 'visible' should be a bool",
               "map 'Level_Test': object 19: 'width' should be a number"})
           EXPECT_TRUE(Log::Contains(line)) << line;
       }},
      {"pixels_per_unit missing", Objects("", ""),
       [](const Result<TiledMap>& r) {
         ASSERT_TRUE(r.ok()) << r.error();
         EXPECT_FLOAT_EQ(r->pixels_per_unit, kDefaultPixelsPerUnit);
         EXPECT_TRUE(Log::Contains("map 'Level_Test': no 'pixels_per_unit' property; using 100"));
       }},
      {"pixels_per_unit not a number",
       Map("", R"("properties": [{"name": "pixels_per_unit", "type": "string", "value": "fast"}],)"),
       [](const Result<TiledMap>& r) {
         ASSERT_TRUE(r.ok()) << r.error();
         EXPECT_FLOAT_EQ(r->pixels_per_unit, kDefaultPixelsPerUnit);
         EXPECT_TRUE(
             Log::Contains("warning: map 'Level_Test': property 'pixels_per_unit' should be a positive"));
       }},
      {"malformed JSON", R"({"width": 10, "layers": [)",
       [](const Result<TiledMap>& r) {
         // This failure is returned and not logged, unlike the warnings in the cases above.
         EXPECT_FALSE(r.ok());
         EXPECT_NE(r.error().find("map 'Level_Test': malformed JSON"), std::string::npos) << r.error();
         EXPECT_FALSE(Log::Contains("malformed JSON")) << "the caller logs the failure, once";
       }},
      {"no layers", R"({"width": 10, "height": "ten"})",
       [](const Result<TiledMap>& r) {
         EXPECT_FALSE(r.ok());
         EXPECT_NE(r.error().find("no 'layers' array"), std::string::npos) << r.error();
         // Warnings about single keys are logged even when the map as a whole is then refused.
         EXPECT_TRUE(Log::Contains("map 'Level_Test': 'height' should be an integer, got a string"));
       }},
  };

  // Quiet mode still records messages, so Log::Contains works.
  Log::SetQuiet(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Every case uses the same map name, so a message left by an earlier case could satisfy the
    // check of a later one.
    Log::Clear();
    c.check(ReadTiledMap(c.json, "Level_Test"));
  }
  Log::SetQuiet(false);
}

TEST(TiledMap, LoadsFromFileNamedByStem) {
  Log::SetQuiet(true);
  Log::Clear();
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("tiled_map_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "Level_01_01.tmj";
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before LoadTiledMap opens it.
  std::ofstream(path) << Objects(R"({"id": 3, "x": "bad", "y": 0})");

  const Result<TiledMap> loaded = LoadTiledMap(path);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  // The map is named after the file without its extension, and its warnings use that name too.
  EXPECT_EQ(loaded->name, "Level_01_01");
  EXPECT_TRUE(Log::Contains("map 'Level_01_01': object 3: 'x'"));

  // Never written, so the load must return an error that still names the map by its stem.
  const Result<TiledMap> missing = LoadTiledMap(dir / "Level_09_09.tmj");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("map 'Level_09_09': cannot read"), std::string::npos) << missing.error();
  std::filesystem::remove_all(dir);
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace engine
