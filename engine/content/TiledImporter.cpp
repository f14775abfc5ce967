/*
 * Fills a scene object with the contents of a Tiled map. ImportTiledMap reads the text, has
 * Resources parse it and runs one Importer over the result. The first pass makes the objects:
 * ground, wall and decoration are built here from their outline, and other classes come from a
 * template. The second pass sets the elements' properties, once the ids of the made objects are
 * known. Positions go from Tiled's pixels with y down to world units with y up. An object or
 * property that cannot be used is skipped with a warning and the import goes on.
 */
#include "engine/content/TiledImporter.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/content/Resources.h"
#include "engine/content/SceneBuilder.h"
#include "engine/content/TiledMap.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ShapeCleaning.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Level geometry is drawn by a ShapeRenderer, a type of the render layer above this one: it is made and
// set through the type table, by its registered name and fields.
constexpr const char* kShapeType = "ShapeRenderer";

// Returns null when the type is not registered; geometry then still gets its collider and is
// merely not drawn.
Component* AddByName(SceneObject& object, const char* type_name) {
  const TypeInfo* type = World::Current().GetRegistry().Find(type_name);
  return type ? &object.AddComponent(*type) : nullptr;
}

Component* FindByName(const SceneObject& object, const char* type_name) {
  for (const auto& c : object.Components())
    if (c->Type().name == type_name) return c.get();
  return nullptr;
}

// A field the type does not have is passed over silently, and so is the result of the read.
void SetField(Component& c, const char* field, const nlohmann::json& value, LoadContext& ctx) {
  if (const FieldInfo* f = c.Type().FindField(field)) f->read(c, value, ctx);
}

// Expects the class in lower case. These classes need no template; other names are looked up as
// one.
bool IsGeometry(const std::string& cls) {
  return cls == "ground" || cls == "wall" || cls == "decoration";
}

// Links a map object to what was made from it, for the second pass. The pointers are borrowed: the
// map owns the sources, the scene tree owns the object.
struct Created {
  const TiledObject* source = nullptr;
  const TiledObjectLayer* layer = nullptr;
  SceneObject* object = nullptr;
};

// Made for a single Run. The map, the parent object and the context are held by reference and must
// outlive it.
class Importer {
 public:
  Importer(const TiledMap& map, SceneObject& into, LoadContext& ctx) : map_(map), into_(into), ctx_(ctx) {}

  void Run() {
    for (size_t li = 0; li < map_.object_layers.size(); ++li) {
      const TiledObjectLayer& layer = map_.object_layers[li];
      for (const TiledObject& o : layer.objects) {
        // Classes match without regard to case, so "Ground" and "ground" are the same.
        const std::string cls = Lower(o.class_name);
        SceneObject* made = nullptr;
        if (cls.empty())
          Warn(o, "has no class; skipped");
        else if (IsGeometry(cls))
          made = Geometry(o, layer, static_cast<int>(li), cls);
        else
          made = Element(o, layer, cls);
        if (!made) continue;
        // Hidden objects are made too, but inactive, so properties can still refer to them.
        if (!o.visible || !layer.visible) made->SetActive(false);
        created_.push_back({&o, &layer, made});
        // A skipped object gets no entry here, so a property that names it ends in a warning.
        by_id_[o.id] = made;
      }
    }
    // Properties last: an object property may name an object further down the map.
    for (const Created& c : created_)
      if (!IsGeometry(Lower(c.source->class_name))) ApplyProperties(*c.source, *c.object);
  }

 private:
  void Warn(const TiledObject& o, const std::string& problem) const {
    Log::Warning("map '" + map_.name + "': object " + std::to_string(o.id) + ": " + problem);
  }

  float Ppu() const { return map_.pixels_per_unit; }

  // Points of the object in its own frame (origin at Tiled's x, y; y up; world units).
  std::vector<Vec2> LocalPoints(const TiledObject& o) const {
    // At 32 pixels per unit, the pixel point (64, 32) becomes (2, -1).
    auto local = [this](Vec2 px) { return Vec2{px.x / Ppu(), -px.y / Ppu()}; };
    std::vector<Vec2> out;
    switch (o.kind) {
      case TiledObjectKind::kRectangle:
        // The corners run clockwise as seen on screen, from the top left.
        out = {local({0, 0}), local({o.width, 0}), local({o.width, o.height}), local({0, o.height})};
        break;
      case TiledObjectKind::kEllipse:
        // The centre is a point and goes through the flip; the radii are lengths and are just
        // scaled.
        out = EllipsePolygon(local({o.width / 2, o.height / 2}), o.width / 2 / Ppu(), o.height / 2 / Ppu());
        break;
      case TiledObjectKind::kPolygon:
      case TiledObjectKind::kPolyline:
        for (Vec2 p : o.points) out.push_back(local(p));
        break;
      // Other kinds have no outline. Geometry sees the empty list and reports the object.
      default:
        break;
    }
    return out;
  }

  SceneObject& NewChild(std::unique_ptr<SceneObject> child) {
    // Taken before the move; it stays valid because the parent then owns the same object.
    SceneObject& c = *child;
    SceneBuilder::Adopt(into_, std::move(child));
    return c;
  }

  // Looks at the object first, then at the map's default for the class, such as "ground_color",
  // then takes the fallback. A property of another type is passed over as if it were missing.
  Color ColorProperty(const TiledObject& o, const char* name, const std::string& map_default,
                      Color fallback) const {
    if (const TiledProperty* p = FindTiledProperty(o.properties, name);
        p && p->type == TiledPropertyType::kColor)
      return p->color;
    if (const TiledProperty* p = FindTiledProperty(map_.properties, map_default);
        p && p->type == TiledPropertyType::kColor)
      return p->color;
    return fallback;
  }

  float FloatProperty(const TiledObject& o, const char* name, float fallback) const {
    const TiledProperty* p = FindTiledProperty(o.properties, name);
    // Reads float_value for whole numbers too, so the parser has to fill it for both types.
    return p && (p->type == TiledPropertyType::kFloat || p->type == TiledPropertyType::kInt)
               ? static_cast<float>(p->float_value)
               : fallback;
  }

  // Builds ground, wall or decoration without a template. It reads the few properties it knows
  // itself, which is why Run leaves geometry out of the second pass.
  SceneObject* Geometry(const TiledObject& o, const TiledObjectLayer& layer, int layer_index,
                        const std::string& cls) {
    std::vector<Vec2> points = LocalPoints(o);
    if (points.size() < 2) {
      Warn(o, "a " + cls + " object needs a rectangle, polygon, polyline or ellipse");
      return nullptr;
    }
    const bool line = o.kind == TiledObjectKind::kPolyline;
    // An unnamed wall with id 12 is called "wall_12".
    auto object = std::make_unique<SceneObject>(o.name.empty() ? cls + "_" + std::to_string(o.id) : o.name);
    // The layer offset is in pixels like the position, so it is added before the conversion.
    object->SetLocalPosition({TiledToWorld(Vec2{o.x, o.y} + layer.offset, Ppu()), 0});
    // The points stay unrotated in the object's own frame; the object turns them about its origin,
    // as Tiled does.
    object->SetLocalRotation(TiledRotationToWorld(o.rotation));
    SceneObject& g = NewChild(std::move(object));

    static const Color kGround{0.16f, 0.2f, 0.26f, 1}, kWall{0.22f, 0.25f, 0.32f, 1},
        kDecoration{0.3f, 0.34f, 0.42f, 0.6f};
    if (Component* shape = AddByName(g, kShapeType)) {
      const Color fill = ColorProperty(o, "color", cls + "_color",
                                       cls == "ground" ? kGround
                                       : cls == "wall" ? kWall
                                                       : kDecoration);
      Color outline = ColorProperty(o, "outline_color", cls + "_outline_color", Color{0, 0, 0, 0});
      // A line has no filled area, so without an outline colour it could not be seen; it borrows
      // the fill colour. Alpha 0 counts as not set.
      if (line && outline.a == 0) outline = fill;
      SetField(*shape, "shape", line ? "polyline" : "polygon", ctx_);
      SetField(*shape, "points", FieldCodec<std::vector<Vec2>>::Write(points), ctx_);
      SetField(*shape, "fill_color", FieldCodec<Color>::Write(fill), ctx_);
      SetField(*shape, "filled", !line, ctx_);
      SetField(*shape, "outline_color", FieldCodec<Color>::Write(outline), ctx_);
      // Lines get a visible width by default; closed shapes have no outline unless the map asks
      // for one.
      SetField(*shape, "outline_width", FloatProperty(o, "outline_width", line ? 0.08f : 0.0f), ctx_);
      SetField(*shape, "sorting_layer", cls == "decoration" ? "Background" : "Default", ctx_);
      // The index of the object layer, so objects on later layers have a higher order.
      SetField(*shape, "sorting_order", layer_index, ctx_);
    }
    // Decoration is only drawn: it gets no collider and no ground layer.
    if (cls == "decoration") return &g;

    // Falls back to layer 0 where no layer is called "Ground".
    g.SetLayer(Layers::FromName("Ground") >= 0 ? Layers::FromName("Ground") : 0);
    Collider2D* collider = nullptr;
    if (line) {
      // An open line collides along its edge; closed outlines get a polygon collider below.
      auto& edge = g.AddComponent<EdgeCollider2D>();
      edge.points = points;
      collider = &edge;
    } else {
      auto& poly = g.AddComponent<PolygonCollider2D>();
      poly.points = points;
      collider = &poly;
    }
    // Walls are more slippery than ground by default, 0.1 against 0.6; the object's own property
    // overrides either.
    collider->friction = FloatProperty(o, "friction", cls == "wall" ? 0.1f : 0.6f);
    collider->bounciness = FloatProperty(o, "bounciness", 0);
    return &g;
  }

  // Makes an object from the template of its class: "Spring" uses prefabs/elements/spring.json.
  // Returns null after a log line when that fails.
  SceneObject* Element(const TiledObject& o, const TiledObjectLayer& layer, const std::string& cls) {
    const std::string path = "elements/" + cls;
    // The template cache answers for every element after the first of its class, without the disk.
    Resources& resources = World::Current().Require<Resources>();
    // Template fails for a missing file and for a malformed one alike. Exists tells them apart: a
    // malformed file goes on to BuildTemplate, which logs what is wrong with it.
    if (!resources.Template(path) && !resources.Exists("prefabs/" + path + ".json")) {
      Warn(o, "unknown class '" + o.class_name + "' (no template prefabs/" + path + ".json)");
      return nullptr;
    }
    auto tree = SceneBuilder(World::Current()).BuildTemplate(TemplateRef{path});
    if (!tree) return nullptr;
    // Unnamed copies of one template get the object id, so that map references stay unambiguous.
    if (!o.name.empty())
      tree->SetName(o.name);
    else if (!names_.insert(tree->Name()).second)
      tree->SetName(tree->Name() + "_" + std::to_string(o.id));
    // Kinds with an area are placed by their centre. A polygon stays at its x, y, because its
    // points are given relative to that spot.
    const bool centred = o.kind == TiledObjectKind::kRectangle || o.kind == TiledObjectKind::kEllipse ||
                         o.kind == TiledObjectKind::kTile;
    const Vec2 at = centred ? TiledObjectWorldCenter(o, Ppu(), layer.offset)
                            : TiledToWorld(Vec2{o.x, o.y} + layer.offset, Ppu());
    // Tiled has no z, so the template's own is kept.
    tree->SetLocalPosition({at, tree->LocalPosition().z});
    tree->SetLocalRotation(TiledRotationToWorld(o.rotation));
    SceneObject& e = NewChild(std::move(tree));
    Shape(o, e);
    return &e;
  }

  // A rectangle or polygon drawn in Tiled gives the element its area.
  void Shape(const TiledObject& o, SceneObject& e) const {
    // May be null, as a template need not have a drawn shape; the collider is fitted either way.
    Component* shape = FindByName(e, kShapeType);
    // A rectangle without an area leaves the template's size as it is.
    if (o.kind == TiledObjectKind::kRectangle && o.width > 0 && o.height > 0) {
      const Vec2 size{o.width / Ppu(), o.height / Ppu()};
      if (auto* box = e.GetComponent<BoxCollider2D>()) box->size = size;
      // A template drawn as something other than a box keeps its look, even if its box collider
      // was resized.
      if (shape && shape->Type().FindField("shape")->write(*shape) == "box")
        SetField(*shape, "size", FieldCodec<Vec2>::Write(size), ctx_);
    } else if (o.kind == TiledObjectKind::kPolygon) {
      std::vector<Vec2> points = LocalPoints(o);
      if (auto* poly = e.GetComponent<PolygonCollider2D>()) poly->points = points;
      if (shape) {
        SetField(*shape, "shape", "polygon", ctx_);
        SetField(*shape, "points", FieldCodec<std::vector<Vec2>>::Write(points), ctx_);
      }
    }
  }

  // Made objects are direct children of the imported one, so one step is enough: "Level" and
  // "Door" give "Level/Door".
  std::string PathOf(const SceneObject& o) const { return ctx_.object_path + "/" + o.Name(); }

  // The JSON a property stands for, or null (after a warning) when it cannot be converted.
  nlohmann::json PropertyJson(const TiledObject& o, const TiledProperty& p) const {
    // A discarded value tells ApplyProperties to leave the field alone. Null cannot serve for
    // that, since it stands for an object property that is not set.
    switch (p.type) {
      case TiledPropertyType::kInt:
        return p.int_value;
      case TiledPropertyType::kFloat:
        return p.float_value;
      case TiledPropertyType::kBool:
        return p.bool_value;
      case TiledPropertyType::kColor:
        return {p.color.r, p.color.g, p.color.b, p.color.a};
      case TiledPropertyType::kFile:
        return p.text;
      case TiledPropertyType::kObject: {
        // Tiled writes 0 for no object; the null is passed on to the field.
        if (p.int_value == 0) return nullptr;
        auto it = by_id_.find(static_cast<int>(p.int_value));
        if (it == by_id_.end()) {
          Warn(o, "property '" + p.name + "' names object " + std::to_string(p.int_value) +
                      ", which is not in the map");
          return nlohmann::json::value_t::discarded;
        }
        return PathOf(*it->second);
      }
      case TiledPropertyType::kString: {
        // Text starting with '#' is a list of object ids: "#4 #9" becomes an array of two paths.
        // Other text, and empty text, is passed on as it is.
        if (p.text.empty() || p.text.front() != '#') return p.text;
        nlohmann::json list = nlohmann::json::array();
        std::istringstream in(p.text);
        std::string token;
        while (in >> token) {
          // A lone "#" has no number and is refused before atoi sees it.
          auto it =
              token.size() > 1 && token[0] == '#' ? by_id_.find(std::atoi(token.c_str() + 1)) : by_id_.end();
          if (it == by_id_.end()) {
            Warn(o, "property '" + p.name + "': '" + token + "' is not an object of the map");
            // Drops this token alone; the others still make it into the list.
            continue;
          }
          list.push_back(PathOf(*it->second));
        }
        return list;
      }
      case TiledPropertyType::kClass:
        break;
    }
    Warn(o, "property '" + p.name + "' has a type the importer does not use");
    return nlohmann::json::value_t::discarded;
  }

  void ApplyProperties(const TiledObject& o, SceneObject& e) {
    for (const TiledProperty& p : o.properties) {
      // "Door.speed" sets the field "speed" of the component type "Door". Without a dot, the first
      // component that has the field takes the value.
      const size_t dot = p.name.find('.');
      const std::string type = dot == std::string::npos ? "" : p.name.substr(0, dot);
      const std::string field_name = dot == std::string::npos ? p.name : p.name.substr(dot + 1);
      Component* target = nullptr;
      const FieldInfo* field = nullptr;
      for (const auto& c : e.Components()) {
        if (!type.empty() && c->Type().name != type) continue;
        // The assignment is intended: `field` stays null until a component has it, so the check
        // after the loop needs no second flag.
        if ((field = c->Type().FindField(field_name))) {
          target = c.get();
          break;
        }
      }
      if (!field) {
        Warn(o, "unknown property '" + p.name + "' for class '" + o.class_name + "'");
        continue;
      }
      nlohmann::json value = PropertyJson(o, p);
      if (value.is_discarded()) continue;
      // The read gets the context, so both values are put back afterwards; PathOf builds on
      // object_path for the next property.
      const std::string saved_path = ctx_.object_path, saved_component = ctx_.component;
      ctx_.component = target->Type().name;
      if (!field->read(*target, value, ctx_))
        Warn(o, "property '" + p.name + "' has the wrong kind for " + target->Type().name + "." + field_name);
      ctx_.object_path = saved_path;
      ctx_.component = saved_component;
    }
  }

  const TiledMap& map_;
  SceneObject& into_;
  LoadContext& ctx_;
  std::vector<Created> created_;
  // Looked up only, never walked: hashed, as the order of their entries never shows.
  std::unordered_map<int, SceneObject*> by_id_;
  std::unordered_set<std::string> names_;
};

}  // namespace

// The path is relative to the assets directory and goes through ReadText, so a virtual map file
// works as well. ctx.object_path must name `into`, since object references are written as paths
// below it.
void ImportTiledMap(SceneObject& into, const std::string& map_path, LoadContext& ctx) {
  Resources& resources = World::Current().Require<Resources>();
  auto text = resources.ReadText(map_path);
  if (!text) {
    ctx.Warn("map", "cannot read the map '" + map_path + "'");
    return;
  }
  // This shared pointer keeps the map alive until the import is done, as the importer holds plain
  // references into it.
  const auto map = resources.ParsedMap(map_path, std::move(*text));
  if (!map) {
    // Nothing has been added to `into` at this point, so a map that cannot be parsed leaves it
    // unchanged.
    Log::Error(map.error());
    return;
  }
  Importer(**map, into, ctx).Run();
}

}  // namespace engine
