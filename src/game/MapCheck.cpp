#include "src/game/MapCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/content/TiledMap.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Runtime.h"
#include "src/elements/AnalEvent.h"
#include "src/elements/Waypoint.h"
#include "src/elements/WindUp.h"

namespace sparkroll {
namespace {

// A spark further than this from every leg of the route is one the route does not pass. The ball and
// the spark add their radii; above a leg, a jump's arc (about 2.8 units) counts as on the route too.
constexpr float kReach = 2.5f;
constexpr float kJumpRise = 2.8f;

float DistanceToLeg(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
  t = std::fmax(0, std::fmin(1, t));
  const engine::Vec2 d = p - (a + ab * t);
  return engine::Vec2{d.x, d.y > 0 ? std::fmax(0.0f, d.y - kJumpRise) : d.y}.Length();
}

/// Fixed ground steeper than this is out of reach of the ball's straight-down ground probe (about 44°
/// for its radius and probe), so the ball rolling on it counts as airborne: no ground jump.
constexpr float kSteepestGround = 40;
/// A steep edge shorter than the ball is wide is a bevel it rolls over, not a surface it rolls on.
constexpr float kShortestSlope = 1;

/// Edges of the map's solid geometry (its "ground" and "wall" objects) that the ball could roll on
/// (facing up, not upright, at least kShortestSlope long) and that are steeper than kSteepestGround.
void ReportSteepGround(const engine::TiledMap& map, std::vector<std::string>& problems) {
  for (const engine::TiledObjectLayer& layer : map.object_layers)
    for (const engine::TiledObject& object : layer.objects) {
      if (object.class_name != "ground" && object.class_name != "wall") continue;
      const std::vector<engine::Vec2> points =
          engine::TiledObjectWorldPoints(object, map.pixels_per_unit, layer.offset);
      if (points.size() < 2) continue;
      const bool closed = object.kind != engine::TiledObjectKind::kPolyline;
      float area = 0;  // twice the signed area: its sign tells which side of an outline's edge is out
      for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vec2 a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
      }
      for (size_t i = 0; i + 1 < points.size() + (closed ? 1 : 0); ++i) {
        const engine::Vec2 a = points[i], b = points[(i + 1) % points.size()];
        const engine::Vec2 d = b - a;
        const float length = d.Length();
        if (length < kShortestSlope) continue;
        // How far the outward normal leans from straight up; a line is solid from both sides.
        const float up = closed ? (area > 0 ? -d.x : d.x) / length : std::fabs(d.x) / length;
        const float degrees = std::acos(std::clamp(up, -1.0f, 1.0f)) * engine::kRadToDeg;
        if (degrees <= kSteepestGround || degrees >= 89) continue;
        const engine::Vec2 at = (a + b) * 0.5f;
        problems.push_back("ground at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") slopes " +
                           std::to_string(std::lround(degrees)) +
                           "°: the ball rolling on it counts as airborne");
      }
    }
}

/// Wind zones whose push cannot hold the ball against its weight: they only slow a fall.
void ReportWeakWind(engine::SceneObject& root, std::vector<std::string>& problems) {
  engine::SceneObject* ball = engine::Find("Player");
  auto* body = ball ? ball->GetComponent<engine::Rigidbody2D>() : nullptr;
  if (!body) return;  // no spawn: reported already
  const float weight = body->mass * body->gravity_scale * std::fabs(engine::Physics2D::Gravity().y);
  auto visit = [&](engine::SceneObject& o) {
    auto* wind = o.GetComponent<sparkroll::WindUp>();
    if (!wind || wind->Push() > weight) return;
    problems.push_back("the wind zone '" + o.Name() + "' pushes " + std::to_string(wind->Push()) +
                       " against the ball's weight " + std::to_string(weight) + ": it cannot lift the ball");
  };
  WalkTree(root, visit);
}

}  // namespace

std::string MapOfScene(const nlohmann::json& scene) {
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return {};
  for (const auto& o : scene["objects"])
    if (o.is_object() && o.contains("map") && o["map"].is_string()) return o["map"].get<std::string>();
  return {};
}

MapReport CheckLoadedMap(const std::string& scene_name, const std::string& map_path) {
  MapReport report;
  auto& problems = report.problems;
  // Content problems name the scene, a template or the map; other lines are about the machine (no sound
  // device, no notification service in a bare runtime).
  for (const auto& line : engine::Log::Lines()) {
    const size_t colon = line.find(": ");
    const std::string rest = colon == std::string::npos ? "" : line.substr(colon + 2);
    const bool content =
        rest.rfind("scene ", 0) == 0 || rest.rfind("template ", 0) == 0 || rest.rfind("map '", 0) == 0;
    if (content && line.rfind("info: ", 0) != 0) problems.push_back(line);
  }

  auto text = engine::Runtime::Current().GetResources().ReadText(map_path);
  // A map that does not read was reported above, by the scene load.
  engine::TiledMap map;
  if (text) {
    if (auto read = engine::ReadTiledMap(*text, scene_name)) map = std::move(*read);
  }
  const float ppu = map.pixels_per_unit;
  const float width = map.width * map.tile_width / ppu, height = map.height * map.tile_height / ppu;

  int spawns = 0, exits = 0;
  std::vector<engine::Vec2> sparks;
  engine::SceneObject* map_root = engine::Find("map");
  auto visit = [&](engine::SceneObject& o) {
    if (&o == map_root) return;
    const engine::Vec3 p = o.Position();
    if (o.Parent() == map_root && (p.x < 0 || p.x > width || p.y > 0 || p.y < -height))
      problems.push_back("'" + o.Name() + "' lies outside the map");
    spawns += o.Name() == "spawn";
    exits += o.Name() == "win_zone";
    report.checkpoints += o.Name().rfind("checkpoint", 0) == 0;
    report.secrets += o.GetComponent<AnalEvent>() != nullptr;
    if (o.CompareTag("Spark")) sparks.push_back(p.xy());
  };
  if (map_root) {
    WalkTree(*map_root, visit);
    ReportWeakWind(*map_root, problems);
  } else {
    problems.push_back("no map object");
  }
  ReportSteepGround(map, problems);
  if (spawns != 1) problems.push_back("needs exactly one spawn, has " + std::to_string(spawns));
  if (exits != 1) problems.push_back("needs exactly one win_zone, has " + std::to_string(exits));
  if (sparks.empty()) problems.push_back("has no sparks");
  report.sparks = static_cast<int>(sparks.size());

  std::vector<engine::Vec2> route;
  if (engine::SceneObject* spawn = engine::Find("spawn")) route.push_back(spawn->Position().xy());
  for (Waypoint* w : LevelRoute()) route.push_back(w->Owner().Position().xy());
  report.waypoints = route.empty() ? 0 : static_cast<int>(route.size()) - 1;
  if (route.size() < 2) problems.push_back("has no waypoint route");
  for (engine::Vec2 s : sparks) {
    float best = INFINITY;
    for (size_t i = 0; i + 1 < route.size(); ++i)
      best = std::fmin(best, DistanceToLeg(s, route[i], route[i + 1]));
    if (route.size() >= 2 && best > kReach)
      problems.push_back("a spark at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") is " +
                         std::to_string(best) + " units from the route");
  }
  return report;
}

}  // namespace sparkroll
