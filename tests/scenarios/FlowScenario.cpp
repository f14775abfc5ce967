/*
 * Test fixture that runs the real game in an engine runtime over a temporary asset tree and data
 * folder. Launch builds the tree once, mostly from links to the real assets, then starts a new
 * runtime and loads a scene; scene copies must be registered before the first Launch. The other
 * helpers act on that runtime: they step frames, press buttons, move the ball, and read scene
 * dumps or the save file back.
 */
#include "scenarios/FlowScenario.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "src/Register.h"
#include "src/data/SaveCodec.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"

namespace fs = std::filesystem;

namespace testing_support {
namespace {

const fs::path kRealAssets = SPARKROLL_ASSETS_DIR;

nlohmann::json ReadJsonFile(const fs::path& path) {
  std::ifstream in(path);
  // With exceptions off, a missing or malformed file yields a discarded value instead of a throw.
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

void FlowScenario::SetUp() {
  engine::Log::SetQuiet(true);
}

void FlowScenario::TearDown() {
  runtime_.reset();
}

void FlowScenario::AddSceneCopy(const std::string& name, const std::string& source) {
  // Written empty first because copy_file does not create the folder; overwrite_existing then
  // replaces the placeholder.
  assets_.Write("extra_scenes/" + name + ".json", "");
  fs::copy_file(kRealAssets / "scenes" / (source + ".json"),
                assets_.Path() / "extra_scenes" / (name + ".json"), fs::copy_options::overwrite_existing);
  extra_scenes_.push_back(name);
}

void FlowScenario::Launch(const std::string& scene) {
  runtime_.reset();
  if (!fs::exists(assets_.Path() / "scenes")) {
    for (const auto& entry : fs::directory_iterator(kRealAssets))
      if (entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), assets_.Path() / entry.path().filename());
    fs::create_directories(assets_.Path() / "scenes");
    // build.json is not linked because a changed one is written below, and writing through a link
    // would alter the real asset.
    for (const auto& entry : fs::directory_iterator(kRealAssets / "scenes"))
      if (entry.path().filename() != "build.json")
        fs::create_symlink(entry.path(), assets_.Path() / "scenes" / entry.path().filename());
    // A copy named like a real scene (the stand-in first level) takes that scene's place.
    for (const std::string& name : extra_scenes_) {
      // The link has to go first: copy_file without options fails on an existing target. Removing
      // a name that has no link is harmless.
      fs::remove(assets_.Path() / "scenes" / (name + ".json"));
      fs::copy_file(assets_.Path() / "extra_scenes" / (name + ".json"),
                    assets_.Path() / "scenes" / (name + ".json"));
    }
    nlohmann::json build = ReadJsonFile(kRealAssets / "scenes" / "build.json");
    for (const std::string& name : extra_scenes_)
      if (std::find(build["scenes"].begin(), build["scenes"].end(), name) == build["scenes"].end())
        build["scenes"].push_back(name);
    assets_.Write("scenes/build.json", build.dump());
  }
  // This static outlives the runtime, so values from an earlier launch would leak into the next
  // one.
  sparkroll::SaveSystem::dataSave = {};
  fs::create_directories(DataDir());
  runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeOptions{assets_.Str(), DataDir()});
  sparkroll::RegisterGameComponents(*runtime_);
  runtime_->AddSystem(std::make_unique<engine::RecordingAnalytics>(analytics));
  InstallServices(*runtime_);
  // Systems are registered before this load so that the scene starts with them in place. A failed
  // ASSERT leaves only Launch, not the test calling it.
  ASSERT_TRUE(runtime_->LoadSceneNow(scene)) << scene;
}

void FlowScenario::Frames(int count) {
  // Fixed step, so 30 frames always pass half a second to the engine.
  for (int i = 0; i < count; ++i) runtime_->Frame(1.0f / 60);
}

sparkroll::GameManager& FlowScenario::Game() {
  EXPECT_TRUE(sparkroll::GameManager::instance);
  return *sparkroll::GameManager::instance;
}

engine::SceneObject* FlowScenario::Object(const std::string& path) {
  engine::SceneObject* object = engine::Find(path);
  if (!object) ADD_FAILURE() << "no active object " << path;
  return object;
}

void FlowScenario::Click(const std::string& path) {
  engine::SceneObject* object = Object(path);
  if (!object) return;
  auto* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << path << " is not a button";
  ASSERT_TRUE(button->interactable) << path << " is not pressable";
  // Calls the button directly, without pointer input, so nothing lying over it can block the
  // press.
  button->Click();
}

void FlowScenario::PutBall(engine::Vec2 position, int frames) {
  engine::SceneObject* ball = Object("Player");
  ASSERT_NE(ball, nullptr);
  ball->SetPosition({position, 0});
  // Drops the speed gained so far, so the ball starts from rest at the new place; its spin is left
  // alone.
  if (auto* body = ball->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
  Frames(frames);
}

nlohmann::json FlowScenario::Entry(const nlohmann::json& dump, const std::string& path) {
  for (const auto& object : dump["objects"])
    if (object["path"] == path) return object;
  // Becomes a JSON null, which callers can test with is_null.
  return nullptr;
}

int FlowScenario::CountNamed(const nlohmann::json& dump, const std::string& name) {
  int count = 0;
  for (const auto& object : dump["objects"]) count += object["name"] == name;
  return count;
}

std::string FlowScenario::DataDir() const {
  return data_.Str() + "/files";
}

std::string FlowScenario::SavePath() const {
  return DataDir() + "data.vqx";
}

sparkroll::DataSave FlowScenario::SavedFile() const {
  std::ifstream in(SavePath(), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto save = sparkroll::DecodeSaveDocument(bytes, SavePath());
  // A failed decode is recorded without stopping the test, and the caller gets a default save.
  EXPECT_TRUE(save) << save.error();
  return save ? *save : sparkroll::DataSave{};
}

}  // namespace testing_support
