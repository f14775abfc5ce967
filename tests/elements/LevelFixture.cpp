/*
 * Builds a small level on disk and runs it in a real runtime. Point and Box turn world coordinates
 * into Tiled JSON, which StartLevel joins with a floor and a spawn, writes into a temporary asset
 * directory and loads as a scene. The ball and map accessors look objects up in the running world,
 * so they need StartLevel first.
 */
#include "elements/LevelFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/Register.h"
#include "src/data/SaveSystem.h"

namespace fs = std::filesystem;

namespace elements_testing {
namespace {

const fs::path kRealAssets = SPARKROLL_ASSETS_DIR;
// Shared by all map objects of a test. StartLevel takes further ids for the floor and the spawn,
// so LastId has to be read right after the Point or Box call it is meant for.
int next_id = 1;

// The class, name and shape go into the JSON unescaped, so they must not contain stray quotes; the
// property values are escaped by the JSON library.
std::string Object(const std::string& cls, const std::string& name, const std::string& shape,
                   const std::vector<Prop>& props) {
  nlohmann::json list = nlohmann::json::array();
  for (const Prop& p : props) list.push_back({{"name", p.name}, {"type", p.type}, {"value", p.value}});
  return R"({"id": )" + std::to_string(next_id++) + R"(, "name": ")" + name + R"(", "type": ")" + cls +
         R"(", "rotation": 0, "visible": true, )" + shape + R"(, "properties": )" + list.dump() + "}";
}

std::string Px(float units) {
  return std::to_string(units * 100);
}

}  // namespace

int LastId() {
  return next_id - 1;
}

// Tiled's y axis points down, hence the sign change: (3, 0.6) becomes x 300, y -60.
std::string Point(const std::string& cls, float x, float y, const std::vector<Prop>& props,
                  const std::string& name) {
  return Object(cls, name,
                R"("x": )" + Px(x) + R"(, "y": )" + Px(-y) + R"(, "width": 0, "height": 0, "point": true)",
                props);
}

// Tiled anchors a rectangle at its top left corner, so y comes from the upper edge y1. A box from
// (2, 0) to (8, 0.5) gives x 200, y -50, width 600 and height 50. The corners must be in ascending
// order to keep the sizes positive.
std::string Box(const std::string& cls, float x0, float y0, float x1, float y1,
                const std::vector<Prop>& props, const std::string& name) {
  return Object(cls, name,
                R"("x": )" + Px(x0) + R"(, "y": )" + Px(-y1) + R"(, "width": )" + Px(x1 - x0) +
                    R"(, "height": )" + Px(y1 - y0),
                props);
}

void LevelFixture::SetUp() {
  engine::Log::SetQuiet(true);
  engine::Log::Clear();
  next_id = 1;
  for (const char* folder : {"prefabs", "sprites"})
    fs::create_directory_symlink(kRealAssets / folder, assets_.Path() / folder);
}

void LevelFixture::TearDown() {
  runtime_.reset();
}

void LevelFixture::StartLevel(const std::string& objects, const std::string& extra) {
  const std::string floor = Box("ground", -20, -1, 60, 0, {}, "floor") + ", " + Point("spawn", -15, 0.5);
  assets_.Write("test_levels/t.tmj", R"({"type": "map", "version": "1.8", "orientation": "orthogonal",
    "width": 80, "height": 20, "tilewidth": 50, "tileheight": 50,
    "properties": [{"name": "pixels_per_unit", "type": "float", "value": 100}],
    "layers": [{"id": 1, "type": "objectgroup", "name": "objects", "visible": true, "opacity": 1, "x": 0, "y": 0,
                "objects": [)" + floor + (objects.empty() ? "" : ", " + objects) +
                                         "]}]}");
  assets_.Write(std::string("scenes/") + kScene + ".json",
                R"({"objects": [{"template": "level/scaffold", "name": "scaffold"},
                                {"name": "map", "map": "test_levels/t.tmj"})" +
                    (extra.empty() ? "" : ", " + extra) + "]}");
  std::ifstream real_build(kRealAssets / "scenes" / "build.json");
  nlohmann::json build = nlohmann::json::parse(real_build);
  // Only the scene list is replaced; the other build settings stay those of the real game.
  build["scenes"] = {"Start", kScene};
  assets_.Write("scenes/Start.json", R"({"objects": []})");
  assets_.Write("scenes/build.json", build.dump());

  // The record is static and would otherwise carry progress over from an earlier test.
  sparkroll::SaveSystem::dataSave = {};
  runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeOptions{assets_.Str(), data_.Str() + "/files"});
  sparkroll::RegisterGameComponents(*runtime_);
  runtime_->AddSystem(std::make_unique<engine::RecordingAnalytics>(analytics));
  ASSERT_TRUE(runtime_->LoadSceneNow(kScene));
  Ticks(2);
  ASSERT_NE(engine::Find("Player"), nullptr) << "the scaffold placed no ball";
}

void LevelFixture::Ticks(int n) {
  for (int i = 0; i < n; ++i) runtime_->Frame(engine::Time::kFixedStep);
}

void LevelFixture::PutBall(engine::Vec2 at, engine::Vec2 velocity) {
  BallObject().SetPosition({at, 0});
  Body().SetVelocity(velocity);
  // Spin left from rolling would otherwise push the ball sideways at its next contact.
  Body().SetAngularVelocity(0);
}

engine::SceneObject& LevelFixture::BallObject() {
  return *engine::Find("Player");
}

engine::Rigidbody2D& LevelFixture::Body() {
  return *BallObject().GetComponent<engine::Rigidbody2D>();
}

// A missing object is recorded as a failure but does not stop the test, so callers have to check
// for null before using the result.
engine::SceneObject* LevelFixture::MapObject(const std::string& name) {
  engine::SceneObject* map = engine::Find("map");
  engine::SceneObject* object = map ? map->FindChild(name) : nullptr;
  if (!object) ADD_FAILURE() << "no map object " << name;
  return object;
}

}  // namespace elements_testing
