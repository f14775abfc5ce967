// Every field is read through a checked accessor, so a value of the wrong JSON kind becomes a log line
// and a default instead of a nlohmann exception; the try blocks only guard parsing and the unforeseen.
#include "engine/content/TiledMap.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/physics/ShapeCleaning.h"

namespace engine {
namespace {

// Ordered, so that class members keep the order the map writes them in.
using json = nlohmann::ordered_json;

// Deeper nesting of groups or class values than any real map has; beyond it a hostile file could
// exhaust the stack.
constexpr int kMaxNesting = 32;

// Tiled packs these flags into the top bits of a tile object's gid. Object() splits them off with
// these masks, so 0x80000005 reads as tile 5 flipped horizontally.
constexpr uint32_t kFlipHorizontal = 0x80000000u;
constexpr uint32_t kFlipVertical = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
constexpr uint32_t kRotatedHex120 = 0x10000000u;

const char* KindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a number";
    default:
      return "an unreadable value";
  }
}

// Returns a pointer into the parsed document, valid only while that document lives unchanged. A
// key written with an explicit null is still found, so callers treat it as a value of the wrong
// kind, not as absent.
const json* Find(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Finite as a float too: every number of a map ends up in one.
std::optional<double> FiniteNumber(const json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  // The range test must come before callers narrow to float, because converting a double beyond
  // float's range is undefined. 1e39 is a fine double but is refused here.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return d;
}

// Accepts only JSON integers, so 3.0 gives nullopt. The unsigned test has to come first: nlohmann
// also reports unsigned values as integers, and reading 9223372036854775808 straight into an
// int64_t would turn it negative.
std::optional<int64_t> Integer(const json& v) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#AARRGGBB" (what Tiled writes) or "#RRGGBB"; "" is Tiled's unset colour.
std::optional<Color> ParseColor(std::string_view text) {
  if (text.empty()) return Color{0, 0, 0, 0};
  if (text.front() != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  // Alpha starts at 1 and is overwritten only by the nine-character form, so "#RRGGBB" comes out
  // opaque.
  float channels[4] = {1, 1, 1, 1};  // a, r, g, b
  const size_t count = (text.size() - 1) / 2;
  for (size_t i = 0; i < count; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The offset 4 - count lines both forms up. With three pairs the first lands in channel 1
    // (red); with four it lands in channel 0 (alpha). "#80FF0000" gives alpha 128/255, about 0.5,
    // and red 1.
    channels[4 - count + i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[1], channels[2], channels[3], channels[0]};
}

struct PropertyTypeName {
  std::string_view name;
  TiledPropertyType type;
};
// Read in both directions: Property() looks up the type for a name found in the map, and
// TypeName() finds the name for a warning. A new TiledPropertyType needs a row here and a case in
// Reader::SetValue.
constexpr PropertyTypeName kPropertyTypes[] = {
    {"string", TiledPropertyType::kString}, {"int", TiledPropertyType::kInt},
    {"float", TiledPropertyType::kFloat},   {"bool", TiledPropertyType::kBool},
    {"color", TiledPropertyType::kColor},   {"file", TiledPropertyType::kFile},
    {"object", TiledPropertyType::kObject}, {"class", TiledPropertyType::kClass},
};

std::string TypeName(TiledPropertyType type) {
  for (const auto& entry : kPropertyTypes)
    if (entry.type == type) return std::string(entry.name);
  return "?";
}

// What a group passes down to the layers inside it.
struct LayerFrame {
  // Each field already combines all enclosing groups: names are joined with "/", visibility is
  // and-ed, opacity multiplied, offsets added. The default frame stands for the map root.
  std::string path;
  bool visible = true;
  float opacity = 1;
  Vec2 offset;
  int depth = 0;
};

// Walks the JSON tree and turns it into map structures, logging each problem under the map's name
// and carrying on with whatever is still usable. Methods returning an optional give nullopt when
// an item has to be dropped, and have logged the reason by then. The `where` strings grow on the
// way down (layer, object, property, member), so a message can be traced to its place in the map.
class Reader {
 public:
  /// Writes its lines to the log and to `lines` too.
  Reader(std::string_view map_name, std::vector<TiledLogLine>& lines)
      : prefix_("map '" + std::string(map_name) + "': "), lines_(&lines) {}

  void Warn(const std::string& where, const std::string& what) const {
    Write(LogLevel::kWarning, prefix_ + where + what);
  }
  void Note(const std::string& where, const std::string& what) const {
    Write(LogLevel::kInfo, prefix_ + where + what);
  }
  // Builds the error that ends the whole read. Unlike Warn and Note it writes nothing to the log;
  // the caller gets the text through the returned Error.
  Error Failure(const std::string& what) const { return Error{prefix_ + what}; }

  // Optional fields: absent gives the fallback quietly, the wrong kind gives it with a warning.
  std::string String(const json& owner, const char* key, const std::string& where) const {
    const json* v = Find(owner, key);
    // Absent, wrong kind and empty all come back as an empty string, so callers cannot tell them
    // apart.
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    Warn(where, std::string("'") + key + "' should be a string, got " + KindOf(*v) + "; ignored");
    return {};
  }
  float Float(const json& owner, const char* key, float fallback, const std::string& where) const {
    const json* v = Find(owner, key);
    if (!v) return fallback;
    if (const auto d = FiniteNumber(*v)) return static_cast<float>(*d);
    Warn(where, std::string("'") + key + "' should be a number, got " + KindOf(*v) + "; using " +
                    FormatNumber(fallback));
    return fallback;
  }
  bool Bool(const json& owner, const char* key, bool fallback, const std::string& where) const {
    const json* v = Find(owner, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    Warn(where, std::string("'") + key + "' should be a bool, got " + KindOf(*v) + "; using " +
                    (fallback ? "true" : "false"));
    return fallback;
  }
  // Keys Tiled always writes: missing is worth a warning too.
  int RequiredInt(const json& owner, const char* key, const std::string& where) const {
    const json* v = Find(owner, key);
    if (!v) {
      Warn(where, std::string("'") + key + "' is missing; using 0");
      return 0;
    }
    const auto i = Integer(*v);
    // The range is checked before the cast: 3000000000 fits the int64_t but not an int, so it
    // gives the warning and 0.
    if (i && *i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
      return static_cast<int>(*i);
    Warn(where, std::string("'") + key + "' should be an integer, got " + KindOf(*v) + "; using 0");
    return 0;
  }

  // A bad entry is dropped alone and the rest keep their order. Duplicate names are all kept;
  // FindTiledProperty then returns the first.
  std::vector<TiledProperty> Properties(const json& owner, const std::string& where) const {
    std::vector<TiledProperty> out;
    const json* list = Find(owner, "properties");
    if (!list) return out;
    if (!list->is_array()) {
      Warn(where, std::string("'properties' should be an array, got ") + KindOf(*list) + "; ignored");
      return out;
    }
    for (size_t i = 0; i < list->size(); ++i)
      if (auto p = Property((*list)[i], i, where)) out.push_back(std::move(*p));
    return out;
  }

  std::optional<TiledObject> Object(const json& o, size_t index, const std::string& layer_where) const {
    const std::string nth = "object #" + std::to_string(index + 1);
    if (!o.is_object()) {
      Warn(layer_where, nth + " should be an object, got " + KindOf(o) + "; skipped");
      return std::nullopt;
    }
    TiledObject obj;
    const json* id = Find(o, "id");
    const auto id_value = id ? Integer(*id) : std::nullopt;
    // The id is settled before any other field because every later message for this object uses
    // it. Ids must fit an int; 0 is accepted.
    if (!id_value || *id_value < 0 || *id_value > std::numeric_limits<int>::max()) {
      Warn(layer_where, nth + " has no valid 'id'; skipped");
      return std::nullopt;
    }
    obj.id = static_cast<int>(*id_value);
    const std::string where = "object " + std::to_string(obj.id) + ": ";

    // Both coordinates are read before either is tested, so an object lacking x and y gets a
    // warning for each.
    const auto x = ObjectNumber(o, "x", where), y = ObjectNumber(o, "y", where);
    if (!x || !y) return std::nullopt;
    obj.x = *x;
    obj.y = *y;
    obj.name = String(o, "name", where);
    obj.class_name = String(o, "type", where);
    // "class" is consulted only when "type" gave nothing; when both are filled in, "type" wins.
    if (obj.class_name.empty()) obj.class_name = String(o, "class", where);
    obj.width = Float(o, "width", 0, where);
    obj.height = Float(o, "height", 0, where);
    obj.rotation = Float(o, "rotation", 0, where);
    obj.visible = Bool(o, "visible", true, where);

    // A gid takes precedence over the shape keys below. It is range-checked as 64 bits because a
    // horizontally flipped tile has bit 31 set, which does not fit a signed 32-bit int.
    if (const json* gid = Find(o, "gid")) {
      const auto raw = Integer(*gid);
      if (!raw || *raw < 0 || *raw > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) {
        Warn(where, std::string("'gid' should be a tile id, got ") + KindOf(*gid) + "; object skipped");
        return std::nullopt;
      }
      // For a gid of 2147483653 (0x80000005) this sets flip_horizontal, leaves the other two flips
      // false and stores gid 5.
      const auto bits = static_cast<uint32_t>(*raw);
      obj.kind = TiledObjectKind::kTile;
      obj.flip_horizontal = bits & kFlipHorizontal;
      obj.flip_vertical = bits & kFlipVertical;
      obj.flip_diagonal = bits & kFlipDiagonal;
      // The hexagonal rotation bit has no field in the object, but it still has to be cleared or
      // it would remain in the tile id.
      obj.gid = bits & ~(kFlipHorizontal | kFlipVertical | kFlipDiagonal | kRotatedHex120);
    } else if (Bool(o, "point", false, where)) {
      obj.kind = TiledObjectKind::kPoint;
    } else if (Bool(o, "ellipse", false, where)) {
      obj.kind = TiledObjectKind::kEllipse;
    } else if (const json* polygon = Find(o, "polygon")) {
      obj.kind = TiledObjectKind::kPolygon;
      // Points stay in pixels relative to the object's x and y, unrotated; TiledObjectPointToWorld
      // applies position and rotation later. An empty array is accepted here.
      if (!Points(*polygon, "polygon", where, obj.points)) return std::nullopt;
    } else if (const json* polyline = Find(o, "polyline")) {
      obj.kind = TiledObjectKind::kPolyline;
      if (!Points(*polyline, "polyline", where, obj.points)) return std::nullopt;
    } else if (Find(o, "text")) {
      obj.kind = TiledObjectKind::kText;
    }
    // The object is kept. Fields it leaves to the template take the same defaults as any other
    // absent field.
    if (const json* tmpl = Find(o, "template")) {
      Warn(where, "made from template " + (tmpl->is_string() ? "'" + tmpl->get<std::string>() + "'" : "?") +
                      ", which is not read; only the fields written in the map apply");
    }
    obj.properties = Properties(o, where);
    return obj;
  }

  // Walks the layer tree depth first and appends object layers to one flat list in map order.
  // Groups get no entry of their own; what they contribute reaches their children through the
  // frame.
  void Layers(const json& layers, const LayerFrame& parent, std::vector<TiledObjectLayer>& out) const {
    for (size_t i = 0; i < layers.size(); ++i) {
      const json& layer = layers[i];
      if (!layer.is_object()) {
        Warn("",
             "layer #" + std::to_string(i + 1) + " should be an object, got " + KindOf(layer) + "; skipped");
        continue;
      }
      // The name is not known yet, so a warning about it identifies the layer by its position.
      // From the next line on, messages use the name.
      const std::string name = String(layer, "name", "layer #" + std::to_string(i + 1) + ": ");
      const std::string where = "layer '" + name + "': ";
      const std::string type = String(layer, "type", where);
      LayerFrame frame;
      // An object layer "spikes" in group "traps" gets the path "traps/spikes".
      frame.path = parent.path.empty() ? name : parent.path + "/" + name;
      frame.visible = parent.visible && Bool(layer, "visible", true, where);
      // Opacity multiplies down the tree: a layer at 0.5 inside a group at 0.5 ends up at 0.25.
      frame.opacity = parent.opacity * Float(layer, "opacity", 1, where);
      frame.offset =
          parent.offset + Vec2{Float(layer, "offsetx", 0, where), Float(layer, "offsety", 0, where)};
      // Top-level layers have depth 1, so 32 groups inside one another are read and a 33rd is
      // skipped with everything in it. The check sits before the recursive call, which is what
      // bounds the stack.
      frame.depth = parent.depth + 1;

      if (type == "group") {
        const json* children = Find(layer, "layers");
        if (!children || !children->is_array()) {
          Warn(where, "group has no 'layers' array; skipped");
        } else if (frame.depth > kMaxNesting) {
          Warn(where, "groups nested deeper than " + std::to_string(kMaxNesting) + "; skipped");
        } else {
          Layers(*children, frame, out);
        }
      } else if (type == "objectgroup") {
        out.push_back(ObjectLayer(layer, name, frame, where));
      } else if (type == "tilelayer" || type == "imagelayer") {
        // Tile and image layers are a normal part of a Tiled map but hold no objects, hence a note
        // and not a warning.
        Note(where, type + " ignored");
      } else {
        Warn(where, "unknown layer type '" + type + "'; skipped");
      }
    }
  }

 private:
  // A number the object cannot do without; the warning says the object is skipped.
  std::optional<float> ObjectNumber(const json& o, const char* key, const std::string& where) const {
    const json* v = Find(o, key);
    if (const auto d = v ? FiniteNumber(*v) : std::nullopt) return static_cast<float>(*d);
    const std::string found = v ? std::string("should be a number, got ") + KindOf(*v) : "is missing";
    Warn(where, std::string("'") + key + "' " + found + "; object skipped");
    return std::nullopt;
  }

  // Streams the number so that 1 is shown as "1"; std::to_string would give "1.000000".
  static std::string FormatNumber(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }

  // One bad point rejects the whole list, so a shape is not built with a corner missing. On false,
  // `out` may already hold the earlier points; Object() then discards the object they belong to.
  bool Points(const json& list, const char* what, const std::string& where, std::vector<Vec2>& out) const {
    if (!list.is_array()) {
      Warn(where, std::string("'") + what + "' should be an array, got " + KindOf(list) + "; object skipped");
      return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const json& p = list[i];
      const json* px = p.is_object() ? Find(p, "x") : nullptr;
      const json* py = p.is_object() ? Find(p, "y") : nullptr;
      const auto x = px ? FiniteNumber(*px) : std::nullopt;
      const auto y = py ? FiniteNumber(*py) : std::nullopt;
      if (!x || !y) {
        Warn(where,
             std::string(what) + " point #" + std::to_string(i + 1) + " is not {x, y}; object skipped");
        return false;
      }
      out.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
    }
    return true;
  }

  std::optional<TiledProperty> Property(const json& p, size_t index, const std::string& where) const {
    const json* name = p.is_object() ? Find(p, "name") : nullptr;
    if (!name || !name->is_string() || name->get<std::string>().empty()) {
      Warn(where, "property #" + std::to_string(index + 1) + " has no name; skipped");
      return std::nullopt;
    }
    TiledProperty prop;
    prop.name = name->get<std::string>();
    const std::string at = where + "property '" + prop.name + "': ";
    // An entry without a "type" key is taken as a string.
    std::string type_name = "string";
    if (const json* t = Find(p, "type")) {
      if (!t->is_string()) {
        Warn(at, std::string("'type' should be a string, got ") + KindOf(*t) + "; skipped");
        return std::nullopt;
      }
      type_name = t->get<std::string>();
    }
    bool known = false;
    for (const auto& entry : kPropertyTypes) {
      if (entry.name == type_name) {
        prop.type = entry.type;
        known = true;
      }
    }
    if (!known) {
      Warn(at, "unknown type '" + type_name + "'; skipped");
      return std::nullopt;
    }
    const json* value = Find(p, "value");
    if (!value) {
      Warn(at, "no 'value'; skipped");
      return std::nullopt;
    }
    // Only class properties carry a type name of their own. It is optional: without it class_type
    // is empty and the property is still kept.
    if (prop.type == TiledPropertyType::kClass) prop.class_type = String(p, "propertytype", at);
    if (!SetValue(prop, *value, at, 0)) return std::nullopt;
    return prop;
  }

  // Fills the value fields for prop.type; false (with a warning) when `value` does not fit it.
  bool SetValue(TiledProperty& prop, const json& value, const std::string& at, int depth) const {
    bool fits = false;
    switch (prop.type) {
      case TiledPropertyType::kString:
      case TiledPropertyType::kFile:
        // The assignment inside the condition is intended: `fits` records whether the kind matched
        // and also guards the read.
        if ((fits = value.is_string())) prop.text = value.get<std::string>();
        break;
      case TiledPropertyType::kInt:
        if (const auto i = Integer(value)) {
          fits = true;
          prop.int_value = *i;
          // Integers fill float_value as well, so code that wants any number can read that one
          // field, as ReadMap does for pixels_per_unit. Beyond 2^53 the double may be rounded.
          prop.float_value = static_cast<double>(*i);
        }
        break;
      case TiledPropertyType::kFloat:
        // Whole numbers are accepted too, so a float property written as 2 gives 2.0. Only
        // float_value is set; int_value is left alone.
        if (const auto d = FiniteNumber(value)) {
          fits = true;
          prop.float_value = *d;
        }
        break;
      case TiledPropertyType::kBool:
        if ((fits = value.is_boolean())) prop.bool_value = value.get<bool>();
        break;
      case TiledPropertyType::kColor:
        if (value.is_string()) {
          // The source text is stored before parsing so that the warning below can quote it.
          prop.text = value.get<std::string>();
          if (const auto c = ParseColor(prop.text)) {
            fits = true;
            prop.color = *c;
          } else {
            Warn(at, "'" + prop.text + "' is not a colour (#AARRGGBB or #RRGGBB); skipped");
            // Returns at once, since falling through would log a second, vaguer warning for the
            // same value.
            return false;
          }
        }
        break;
      case TiledPropertyType::kObject:
        // The value is the id of another map object. It is not checked against the objects in the
        // map here, so a reference to an id that does not exist passes.
        if (const auto i = Integer(value); i && *i >= 0) {
          fits = true;
          prop.int_value = *i;
        }
        break;
      case TiledPropertyType::kClass:
        // Property() starts at depth 0 and each level of members adds one, so a class value at
        // depth 32 is refused before its members are visited.
        if (depth >= kMaxNesting) {
          Warn(at, "class values nested deeper than " + std::to_string(kMaxNesting) + "; skipped");
          return false;
        }
        if ((fits = value.is_object())) {
          // SetValue and Member call each other to descend into nested classes. A member that
          // cannot be used is left out with its own warning, and the class value itself still
          // counts as fitting.
          for (const auto& [member_name, member_value] : value.items())
            if (auto m = Member(member_name, member_value, at, depth + 1))
              prop.members.push_back(std::move(*m));
        }
        break;
    }
    if (!fits) Warn(at, "expected " + TypeName(prop.type) + ", got " + KindOf(value) + "; skipped");
    return fits;
  }

  // Class members come as bare JSON values without a type key, so the type is inferred from the
  // JSON kind. A colour or file member therefore arrives as kString, an object reference as kInt,
  // and a float written as 2 as kInt with float_value 2. Nested classes have no class_type.
  std::optional<TiledProperty> Member(const std::string& name, const json& value, const std::string& where,
                                      int depth) const {
    TiledProperty m;
    m.name = name;
    const std::string at = where + "member '" + name + "': ";
    if (value.is_string()) {
      m.type = TiledPropertyType::kString;
    } else if (value.is_boolean()) {
      m.type = TiledPropertyType::kBool;
    } else if (value.is_number_integer()) {
      m.type = TiledPropertyType::kInt;
    } else if (value.is_number_float()) {
      m.type = TiledPropertyType::kFloat;
    } else if (value.is_object()) {
      m.type = TiledPropertyType::kClass;
    } else {
      // Only nulls, arrays and other kinds without a matching property type get here.
      Warn(at, std::string("cannot use ") + KindOf(value) + "; skipped");
      return std::nullopt;
    }
    if (!SetValue(m, value, at, depth)) return std::nullopt;
    return m;
  }

  // Takes visibility, opacity, offset and path from the frame, so they include the enclosing
  // groups, while `name` is the layer's own. A layer without an objects array is still returned,
  // with its properties and no objects.
  TiledObjectLayer ObjectLayer(const json& layer, const std::string& name, const LayerFrame& frame,
                               const std::string& where) const {
    TiledObjectLayer out;
    out.name = name;
    out.path = frame.path;
    out.visible = frame.visible;
    out.opacity = frame.opacity;
    out.offset = frame.offset;
    out.properties = Properties(layer, where);
    const json* objects = Find(layer, "objects");
    if (!objects || !objects->is_array()) {
      Warn(where, "no 'objects' array; the layer is empty");
      return out;
    }
    for (size_t i = 0; i < objects->size(); ++i)
      if (auto obj = Object((*objects)[i], i, where)) out.objects.push_back(std::move(*obj));
    return out;
  }

  void Write(LogLevel level, std::string line) const {
    // The log call has to come first, because the next line moves the text away.
    Log::Write(level, line);
    lines_->push_back({level, std::move(line)});
  }

  std::string prefix_;
  // Points at the caller's vector, which must outlive the reader. Going through a pointer also
  // lets const methods append to it.
  std::vector<TiledLogLine>* lines_;
};

// Fills the map from the root object. Problems in the header fields or properties fall back with a
// log line; only a missing or malformed "layers" array makes the read fail.
Status ReadMap(const json& root, const Reader& reader, TiledMap& map) {
  map.width = reader.RequiredInt(root, "width", "");
  map.height = reader.RequiredInt(root, "height", "");
  map.tile_width = reader.RequiredInt(root, "tilewidth", "");
  map.tile_height = reader.RequiredInt(root, "tileheight", "");
  map.orientation = reader.String(root, "orientation", "");
  // Reading continues for other orientations. A missing orientation is an empty string and so
  // draws this warning as well.
  if (map.orientation != "orthogonal")
    reader.Warn(
        "", "orientation '" + map.orientation + "' is not supported; objects are placed as if orthogonal");
  if (const json* bg = Find(root, "backgroundcolor")) {
    const auto color = bg->is_string() ? ParseColor(bg->get<std::string>()) : std::nullopt;
    if (color) {
      map.background_color = color;
    } else {
      reader.Warn("", "'backgroundcolor' is not a colour (#AARRGGBB or #RRGGBB); ignored");
    }
  }
  map.properties = reader.Properties(root, "");

  // Must follow the reading of map.properties above. The value has to be a number property: a
  // string property holding "32" gets the warning and leaves the default in place.
  const TiledProperty* ppu = FindTiledProperty(map.properties, "pixels_per_unit");
  if (!ppu) {
    reader.Note("", "no 'pixels_per_unit' property; using 100");
  } else if ((ppu->type == TiledPropertyType::kFloat || ppu->type == TiledPropertyType::kInt) &&
             ppu->float_value > 0 && ppu->float_value < std::numeric_limits<float>::max()) {
    // Zero and negative values were refused above because TiledToWorld divides by this number; a
    // negative one would mirror the map.
    map.pixels_per_unit = static_cast<float>(ppu->float_value);
  } else {
    reader.Warn("", "property 'pixels_per_unit' should be a positive number; using 100");
  }

  const json* layers = Find(root, "layers");
  if (!layers || !layers->is_array()) return reader.Failure("no 'layers' array; not a Tiled map");
  reader.Layers(*layers, LayerFrame{}, map.object_layers);
  return Ok();
}

}  // namespace

// The match is exact and case-sensitive. The pointer refers into `properties` and goes stale when
// that vector is changed or destroyed; null means no such property.
const TiledProperty* FindTiledProperty(const std::vector<TiledProperty>& properties, std::string_view name) {
  for (const auto& p : properties)
    if (p.name == name) return &p;
  return nullptr;
}

Result<TiledMap> ReadTiledMap(std::string_view json_text, std::string_view map_name) {
  TiledMap map;
  map.name = std::string(map_name);
  // The reader appends to map.log, so the map has to exist first and must not be moved while
  // reading goes on.
  const Reader reader(map_name, map.log);
  try {
    const json root = json::parse(json_text.begin(), json_text.end());
    if (!root.is_object())
      return reader.Failure(std::string("the document is ") + KindOf(root) + ", not a map object");
    // The partly filled map is dropped on failure; the caller gets only the error, though the
    // lines gathered so far have gone to the log.
    if (Status read = ReadMap(root, reader, map); !read) return Error{read.error()};
  } catch (const json::parse_error& e) {
    // parse_error derives from std::exception, so its handler must stay first to keep the
    // "malformed JSON" wording.
    return reader.Failure(std::string("malformed JSON: ") + e.what());
  } catch (const std::exception& e) {
    return reader.Failure(std::string("could not be read: ") + e.what());
  }
  return map;
}

Result<TiledMap> LoadTiledMap(const std::filesystem::path& path) {
  // The map is named after the file without folder or extension: levels/cave.tmj is reported as
  // 'cave'.
  const std::string name = path.stem().string();
  std::error_code ec;
  // With the error_code overload a missing path gives false instead of an exception. The test also
  // keeps out directories, which some platforms let a stream open.
  const bool regular = std::filesystem::is_regular_file(path, ec);
  std::ifstream file;
  if (regular) file.open(path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  // `regular` is tested again because a stream that was never opened still reports a good state.
  // An empty file gets past this line and fails in ReadTiledMap as malformed JSON.
  if (!regular || !file || file.bad()) return Error{"map '" + name + "': cannot read " + path.string()};
  return ReadTiledMap(text.str(), name);
}

// Written as (0 - v) so that zero stays +0 and dumps never show "-0".
Vec2 TiledToWorld(Vec2 pixels, float pixels_per_unit) {
  // Tiled's y grows downwards and the world's upwards, so y changes sign. At 100 pixels per unit,
  // pixel (250, 300) becomes (2.5, -3).
  return {pixels.x / pixels_per_unit, (0.0f - pixels.y) / pixels_per_unit};
}

// Flipping the y axis reverses the sense of rotation: 90 degrees clockwise in Tiled is -90 in the
// world.
float TiledRotationToWorld(float clockwise_degrees) {
  return 0.0f - clockwise_degrees;
}

// In y-down pixels the ordinary rotation matrix turns clockwise on screen, which is Tiled's sense.
Vec2 TiledObjectPointToWorld(const TiledObject& object, Vec2 local_pixels, float pixels_per_unit,
                             Vec2 layer_offset) {
  // The local point is turned about the object's origin first and then shifted; the layer offset
  // itself is not rotated. With the object at (100, 50) turned by 90, local (10, 0) becomes (0,
  // 10), lands on pixel (100, 60) and, at 100 pixels per unit, on world (1, -0.6).
  const Vec2 pixels = layer_offset + Vec2{object.x, object.y} + Rotate(local_pixels, object.rotation);
  return TiledToWorld(pixels, pixels_per_unit);
}

Vec2 TiledObjectWorldCenter(const TiledObject& object, float pixels_per_unit, Vec2 layer_offset) {
  Vec2 local;
  switch (object.kind) {
    case TiledObjectKind::kRectangle:
    case TiledObjectKind::kEllipse:
    case TiledObjectKind::kText:
      local = {object.width / 2, object.height / 2};
      break;
    case TiledObjectKind::kTile:
      // Tile objects are anchored at their bottom left corner, so the centre lies above the
      // origin, which is negative y in pixels. A 32 by 32 tile at (0, 64), unrotated, has its
      // centre at pixel (16, 48).
      local = {object.width / 2, -object.height / 2};
      break;
    case TiledObjectKind::kPoint:
    case TiledObjectKind::kPolygon:
    case TiledObjectKind::kPolyline:
      // These kinds add no offset: for a polygon or polyline the result is the object's origin,
      // not the middle of its points.
      break;
  }
  return TiledObjectPointToWorld(object, local, pixels_per_unit, layer_offset);
}

// Gives the outline in world units with rotation and layer offset applied. Polyline points are
// returned as they are, so the caller must know from the kind whether the outline is open or
// closed. ellipse_segments matters only for ellipses.
std::vector<Vec2> TiledObjectWorldPoints(const TiledObject& object, float pixels_per_unit, Vec2 layer_offset,
                                         int ellipse_segments) {
  const float w = object.width, h = object.height;
  std::vector<Vec2> local;
  switch (object.kind) {
    case TiledObjectKind::kPolygon:
    case TiledObjectKind::kPolyline:
      local = object.points;
      break;
    case TiledObjectKind::kRectangle:
    case TiledObjectKind::kText:
      // Corners run from the top left clockwise as seen on screen, and they keep that winding in
      // the world.
      local = {{0, 0}, {w, 0}, {w, h}, {0, h}};
      break;
    case TiledObjectKind::kTile:
      // Same corner order as the rectangle, shifted up by the height because the tile's origin is
      // its bottom left corner.
      local = {{0, -h}, {w, -h}, {w, 0}, {0, 0}};
      break;
    case TiledObjectKind::kEllipse:
      local = EllipsePolygon({w / 2, h / 2}, w / 2, h / 2, ellipse_segments);
      break;
    case TiledObjectKind::kPoint:
      // A point has no outline, so the result is empty.
      break;
  }
  std::vector<Vec2> out;
  out.reserve(local.size());
  for (Vec2 p : local) out.push_back(TiledObjectPointToWorld(object, p, pixels_per_unit, layer_offset));
  return out;
}

}  // namespace engine
