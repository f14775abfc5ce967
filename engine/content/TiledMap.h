// Reads Tiled 1.8 JSON maps (.tmj) into plain structs for the level importer; nothing here builds scene
// objects. Kept: map size, orientation, background colour and custom properties, and the object layers
// with their objects. Group layers are flattened into the object layers they hold, with the groups'
// offsets, opacity and visibility folded in as Tiled draws them; tile and image layers are skipped.
// Problems are written to the log as "map '<name>': object <id>: ..." and the object, property or layer
// at fault is skipped; only unreadable JSON or a map without layers fails the whole read. Never throws.
//
// Tiled works in pixels with y down and rotates objects clockwise about their (x, y); the world is in
// units of `pixels_per_unit` pixels with y up and counter-clockwise rotation. The helpers at the end
// convert; world = (x / ppu, -y / ppu), so Tiled's origin stays the world origin.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

/// Used when a map has no usable "pixels_per_unit" property.
inline constexpr float kDefaultPixelsPerUnit = 100.0f;

/// The property types Tiled 1.8 writes.
enum class TiledPropertyType { kString, kInt, kFloat, kBool, kColor, kFile, kObject, kClass };

/// One custom property as written in the map; only the value field of its type is meaningful.
struct TiledProperty {
  std::string name;
  TiledPropertyType type = TiledPropertyType::kString;
  std::string text;        ///< string and file (path as written, relative to the map); colour as written
  int64_t int_value = 0;   ///< int; object id for object (0: no object)
  double float_value = 0;  ///< float; int values are copied here too
  bool bool_value = false;
  Color color;             ///< color; Tiled's unset colour ("") reads as transparent black
  std::string class_type;  ///< class: the property type's name ("propertytype")
  /// class: the members the map writes, in order. Tiled keeps member types in the project file, so they
  /// are inferred from the JSON value: string, bool, int (whole number), float, or a nested class.
  std::vector<TiledProperty> members;
};

/// First property called `name`, or nullptr. Callable on map, layer, object and class-member lists.
const TiledProperty* FindTiledProperty(const std::vector<TiledProperty>& properties, std::string_view name);

/// What an object is, from the keys Tiled writes: "gid", "point", "ellipse", "polygon", "polyline", "text".
enum class TiledObjectKind { kRectangle, kPoint, kEllipse, kPolygon, kPolyline, kTile, kText };

/// One map object, in Tiled's own pixels; convert with the helpers below.
struct TiledObject {
  int id = 0;
  std::string name;
  std::string class_name;  ///< Tiled 1.8 writes it as "type", 1.9 as "class"; a non-empty "type" wins
  TiledObjectKind kind = TiledObjectKind::kRectangle;
  float x = 0, y = 0;  ///< pixels, y down: top-left of rectangles, ellipses and text, bottom-left of tiles
  float width = 0, height = 0;
  float rotation = 0;  ///< degrees clockwise about (x, y)
  bool visible = true;
  uint32_t gid = 0;  ///< tile objects: global tile id with the flip flags stripped
  bool flip_horizontal = false, flip_vertical = false, flip_diagonal = false;
  std::vector<Vec2> points;  ///< polygon and polyline: pixels relative to (x, y), as drawn
  std::vector<TiledProperty> properties;
};

/// An object layer, with what its enclosing groups contribute already folded in.
struct TiledObjectLayer {
  std::string name;
  std::string path;                       ///< enclosing group names and this name joined by '/'
  bool visible = true;                    ///< false when this layer or an enclosing group is hidden
  float opacity = 1;                      ///< multiplied by the enclosing groups' opacity
  Vec2 offset;                            ///< pixels, added to the enclosing groups' offsets
  std::vector<TiledProperty> properties;  ///< this layer's own; groups' properties are not inherited
  std::vector<TiledObject> objects;       ///< in file order (Tiled's draw order for "index")
};

/// A line the read of a map wrote to the log.
struct TiledLogLine {
  LogLevel level;
  std::string text;
};

/// Everything the level importer needs from a map file.
struct TiledMap {
  std::string name;                     ///< the name log lines use, usually the file stem
  int width = 0, height = 0;            ///< tiles
  int tile_width = 0, tile_height = 0;  ///< pixels
  std::string orientation;              ///< only "orthogonal" is supported by the conversions
  std::optional<Color> background_color;
  std::vector<TiledProperty> properties;
  float pixels_per_unit = kDefaultPixelsPerUnit;  ///< the "pixels_per_unit" property, or the default
  std::vector<TiledObjectLayer> object_layers;    ///< in file order, groups flattened depth-first
  std::vector<TiledLogLine> log;                  ///< what the read wrote to the log, in order
};

/// Parses a .tmj document held in memory; `map_name` names the map in the error and the log lines. Fails
/// only when the document could not be used at all; what was skipped or defaulted is on the log. Never
/// throws.
Result<TiledMap> ReadTiledMap(std::string_view json_text, std::string_view map_name);
/// Reads and parses a .tmj file, naming the map by the file's stem. Never throws.
Result<TiledMap> LoadTiledMap(const std::filesystem::path& path);

/// Tiled pixels (y down) to world units (y up).
Vec2 TiledToWorld(Vec2 pixels, float pixels_per_unit);
/// Tiled's clockwise degrees to the world's counter-clockwise degrees.
float TiledRotationToWorld(float clockwise_degrees);
/// A point given in pixels relative to the object's (x, y) to world units, turned by the object's rotation
/// about (x, y) and shifted by the layer's offset (pixels).
Vec2 TiledObjectPointToWorld(const TiledObject& object, Vec2 local_pixels, float pixels_per_unit,
                             Vec2 layer_offset = {});
/// World centre of a rectangle, ellipse, text or tile box (rotation included); (x, y) for the other kinds.
Vec2 TiledObjectWorldCenter(const TiledObject& object, float pixels_per_unit, Vec2 layer_offset = {});
/// The object's outline in world units, rotation included: polygon and polyline points, the four corners
/// of a rectangle, text or tile box, an ellipse as `ellipse_segments` points; empty for a point. The
/// winding is as drawn (the y flip reverses it), so run polygons through DecomposeConvex or CleanChain.
std::vector<Vec2> TiledObjectWorldPoints(const TiledObject& object, float pixels_per_unit,
                                         Vec2 layer_offset = {}, int ellipse_segments = 32);

}  // namespace engine
