// Fuzzes the Tiled importer. An input is a map file (.tmj); a scene holding it and the ball stands in
// for the Sandbox scene of the real assets, and three small element templates (a dynamic crate, a
// trigger zone and a dynamic polygon) are added in memory beside whatever the assets hold, so that
// element classes, sizes and properties reach real components. The built world is stepped for three
// seconds; besides the sanitizers' checks, every position must stay finite.
#include <cstdint>
#include <string>

#include "engine/content/Resources.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "level", "map": "levels/fuzz.tmj"},
  {"template": "player/Player", "name": "Player", "position": [0, 2]}]})";

constexpr const char* kCrate = R"({"name": "crate", "components": [
  {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]},
  {"type": "ShapeRenderer", "shape": "box", "size": [1, 1]}]})";
constexpr const char* kZone = R"({"name": "zone", "components": [
  {"type": "BoxCollider2D", "size": [1, 1], "is_trigger": true},
  {"type": "ParticleSystem", "max_particles": 20}]})";
constexpr const char* kRock = R"({"name": "rock", "components": [
  {"type": "Rigidbody2D", "gravity_scale": 0.5},
  {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
  {"type": "ShapeRenderer", "shape": "polygon", "points": [[0, 0], [1, 0], [0, 1]]}]})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto owned = fuzz_support::MakeRuntime();
  engine::Runtime& runtime = *owned;
  engine::Resources& files = runtime.GetResources();
  files.AddVirtualFile("scenes/Sandbox.json", kScene);
  files.AddVirtualFile("levels/fuzz.tmj", std::string(reinterpret_cast<const char*>(data), size));
  files.AddVirtualFile("prefabs/elements/crate.json", kCrate);
  files.AddVirtualFile("prefabs/elements/zone.json", kZone);
  files.AddVirtualFile("prefabs/elements/rock.json", kRock);
  engine::Log::Clear();
  if (!runtime.LoadSceneNow("Sandbox")) return 0;
  fuzz_support::CheckPositionsFinite(runtime);
  for (int i = 0; i < 180; ++i) runtime.Frame(1.0f / 60);
  fuzz_support::CheckPositionsFinite(runtime);
  return 0;
}
