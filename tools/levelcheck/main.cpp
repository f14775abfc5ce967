// levelcheck: loads every level scene of the build list that holds a Tiled map, as the game would, and
// reports what would spoil it: unknown classes or properties (the importer's warnings), a missing spawn,
// exit or checkpoint, objects outside the map, and sparks far from the autopilot's route.
// Usage: levelcheck ASSETS_DIR. Exit status 1 when anything is reported.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/content/TiledMap.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "src/Register.h"
#include "src/elements/Waypoint.h"

namespace {

// A spark further than this from every leg of the route is one the route does not pass. The ball and
// the spark add their radii; above a leg, a jump's arc (about 2.8 units) counts as on the route too.
constexpr float kReach = 2.5f;
constexpr float kJumpRise = 2.8f;

float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
  t = std::fmax(0, std::fmin(1, t));
  const engine::Vec2 d = p - (a + ab * t);
  return engine::Vec2{d.x, d.y > 0 ? std::fmax(0.0f, d.y - kJumpRise) : d.y}.Length();
}

template <class Fn>
void Walk(engine::SceneObject& o, Fn& fn) {
  fn(o);
  for (const auto& c : o.Children()) Walk(*c, fn);
}

std::string MapOf(const nlohmann::json& scene) {
  if (!scene.contains("objects")) return {};
  for (const auto& o : scene["objects"])
    if (o.is_object() && o.contains("map") && o["map"].is_string()) return o["map"].get<std::string>();
  return {};
}

int CheckLevel(engine::Runtime& rt, const std::string& scene_name, const std::string& map_path) {
  std::vector<std::string> problems;
  engine::Log::Clear();
  if (!rt.LoadSceneNow(scene_name)) problems.push_back("the scene does not load");
  // Content problems name the scene, a template or the map; other lines are about the machine (no sound
  // device, no notification service in a bare runtime).
  for (const auto& line : engine::Log::Lines()) {
    const size_t colon = line.find(": ");
    const std::string rest = colon == std::string::npos ? "" : line.substr(colon + 2);
    const bool content = rest.rfind("scene ", 0) == 0 || rest.rfind("template ", 0) == 0 || rest.rfind("map '", 0) == 0;
    if (content && line.rfind("info: ", 0) != 0) problems.push_back(line);
  }

  auto text = rt.GetResources().ReadText(map_path);
  // A map that does not read was reported above, by the scene load.
  engine::TiledMap map;
  if (text) {
    if (auto read = engine::ReadTiledMap(*text, scene_name)) map = std::move(*read);
  }
  const float ppu = map.pixels_per_unit;
  const float width = map.width * map.tile_width / ppu, height = map.height * map.tile_height / ppu;

  int spawns = 0, exits = 0, checkpoints = 0;
  std::vector<engine::Vec2> sparks;
  engine::SceneObject* map_root = engine::Find("map");
  auto visit = [&](engine::SceneObject& o) {
    if (&o == map_root) return;
    const engine::Vec3 p = o.Position();
    if (o.Parent() == map_root && (p.x < 0 || p.x > width || p.y > 0 || p.y < -height))
      problems.push_back("'" + o.Name() + "' lies outside the map");
    spawns += o.Name() == "spawn";
    exits += o.Name() == "win_zone";
    checkpoints += o.Name().rfind("checkpoint", 0) == 0;
    if (o.CompareTag("Spark")) sparks.push_back(p.xy());
  };
  if (map_root) Walk(*map_root, visit);
  else problems.push_back("no map object");
  if (spawns != 1) problems.push_back("needs exactly one spawn, has " + std::to_string(spawns));
  if (exits != 1) problems.push_back("needs exactly one win_zone, has " + std::to_string(exits));
  if (checkpoints < 1) problems.push_back("has no checkpoint");
  if (sparks.empty()) problems.push_back("has no sparks");

  std::vector<engine::Vec2> route;
  if (engine::SceneObject* spawn = engine::Find("spawn")) route.push_back(spawn->Position().xy());
  for (sparkroll::Waypoint* w : sparkroll::LevelRoute()) route.push_back(w->Owner().Position().xy());
  if (route.size() < 2) problems.push_back("has no waypoint route");
  for (engine::Vec2 s : sparks) {
    float best = INFINITY;
    for (size_t i = 0; i + 1 < route.size(); ++i) best = std::fmin(best, DistanceToSegment(s, route[i], route[i + 1]));
    if (route.size() >= 2 && best > kReach)
      problems.push_back("a spark at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") is " + std::to_string(best) +
                         " units from the route");
  }
  for (const auto& p : problems) std::printf("%s: %s\n", scene_name.c_str(), p.c_str());
  std::printf("%s: %s (%zu sparks, %zu waypoints)\n", scene_name.c_str(), problems.empty() ? "ok" : "PROBLEMS", sparks.size(),
              route.size() > 0 ? route.size() - 1 : 0);
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: levelcheck ASSETS_DIR\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Log::SetQuiet(true);
  char data_template[] = "/tmp/levelcheck-XXXXXX";
  const char* data = mkdtemp(data_template);
  engine::Runtime rt({argv[1], data ? data : "/tmp"});
  sparkroll::RegisterGameComponents(rt);
  int failed = 0, checked = 0;
  for (const std::string& scene : rt.BuildList()) {
    auto json = rt.GetResources().SceneFile(scene);
    if (!json) continue;
    const std::string map = MapOf(*json);
    if (map.empty()) continue;
    ++checked;
    failed += CheckLevel(rt, scene, map);
  }
  std::printf("levelcheck: %d level(s) checked, %d with problems\n", checked, failed);
  return failed ? 1 : 0;
}
