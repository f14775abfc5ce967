// --watch under a running headless game: an edit of the level's map reloads it in place as a continue
// does, and an edit that does not import leaves the running level alone and says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/harness/Application.h"
#include "src/Register.h"
#include "src/game/GameManager.h"
#include "src/settings/SettingsStore.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr const char* kLevel = "Level_01_01";

// The assets with the scenes and maps copied (they are edited) and everything else linked.
void MirrorAssets(const fs::path& into) {
  for (const auto& entry : fs::directory_iterator(SPARKROLL_ASSETS_DIR)) {
    const fs::path name = entry.path().filename();
    if (name == "scenes" || name == "levels")
      fs::copy(entry.path(), into / name, fs::copy_options::recursive);
    else
      fs::create_directory_symlink(entry.path(), into / name);
  }
}

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

engine::ScriptLine At(double time, const std::string& verb) {
  engine::ScriptLine line;
  line.time = time;
  line.verb = verb;
  line.text = verb;
  return line;
}

TEST(Watch, AnEditedMapReloadsInPlaceKeepingSparksCheckpointAndCameraAndABrokenOneIsRefused) {
  TempDir assets, data;
  MirrorAssets(assets.Path());
  const fs::path map = assets.Path() / "levels" / (std::string(kLevel) + ".tmj");

  engine::AppOptions options;
  options.game.name = "sparkroll";
  options.headless = true;
  options.watch = true;
  options.assets_dir = assets.Str();
  options.data_dir = data.Str() + "/files";
  options.scene = kLevel;
  options.frames = 60 * 6;
  engine::Application app(options);
  sparkroll::RegisterGameComponents(app.GetRuntime());
  sparkroll::SettingsStore::Start(app.Options().data_dir);

  engine::Vec3 camera_before, checkpoint;
  int sparks_on_level_before = 0;
  bool edited = false, checked_reload = false, checked_refusal = false;
  app.Script().On("edit", [&](const engine::ScriptLine&) {
    sparkroll::GameManager& game = *sparkroll::GameManager::instance;
    game.sparksLevel = 5;
    checkpoint = engine::Find("spawn")->Position() + engine::Vec3(20, 0, 0);
    game.checkPoint = checkpoint;
    camera_before = engine::Find("CM vcam1")->Position();
    sparks_on_level_before = game.totalSparksOnLevel;
    // One more spark beside the first one of the map.
    nlohmann::json tmj = ReadJson(map);
    for (auto& layer : tmj["layers"])
      if (layer["name"] == "elements") {
        nlohmann::json spark = {{"id", 90000},     {"name", ""},   {"type", "spark"}, {"rotation", 0},
                                {"visible", true}, {"x", 1300.0},  {"y", 1640.0},     {"width", 0},
                                {"height", 0},     {"point", true}};
        layer["objects"].push_back(spark);
      }
    std::ofstream(map) << tmj.dump();
    edited = true;
  });
  // Looks at the first frame that plays the edited map, before the camera has followed the ball far.
  app.Script().On("probe", [&](const engine::ScriptLine&) {
    sparkroll::GameManager& game = *sparkroll::GameManager::instance;
    if (!edited || checked_reload || game.totalSparksOnLevel != sparks_on_level_before + 1) return;
    EXPECT_GE(game.sparksLevel, 5) << "the sparks taken stay counted";
    EXPECT_EQ(game.checkPoint.x, checkpoint.x) << "the checkpoint is kept";
    const engine::Vec3 ball = engine::Find("Player")->Position();
    EXPECT_NEAR(ball.x, checkpoint.x, 0.5) << "the ball is back at the checkpoint";
    // The camera starts from where it was, not snapped to the ball 20 units away.
    const engine::Vec3 camera = engine::Find("CM vcam1")->Position();
    EXPECT_LT((camera - camera_before).Length(), (camera - ball).Length());
    checked_reload = true;
  });
  app.Script().On("break", [&](const engine::ScriptLine&) { std::ofstream(map) << "{ not a map"; });
  app.Script().On("check-refusal", [&](const engine::ScriptLine&) {
    EXPECT_TRUE(
        engine::Log::Contains("watch: Level_01_01 was not reloaded, the level before the edit goes on"));
    EXPECT_NE(engine::Find("Player"), nullptr) << "the level goes on";
    EXPECT_EQ(sparkroll::GameManager::instance->totalSparksOnLevel, sparks_on_level_before + 1);
    checked_refusal = true;
  });
  std::vector<engine::ScriptLine> lines{At(1.0, "edit")};
  for (int frame = 1; frame <= 60; ++frame) lines.push_back(At(1.0 + frame / 60.0, "probe"));
  lines.push_back(At(2.5, "break"));
  lines.push_back(At(3.6, "check-refusal"));
  app.Script().SetLines(std::move(lines));

  testing::internal::CaptureStdout();
  EXPECT_EQ(app.Run(), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  if (HasFailure()) std::fputs(out.c_str(), stderr);  // the failures inside the run went to stdout too
  EXPECT_TRUE(edited && checked_reload && checked_refusal) << "the edited map played within a second\n"
                                                           << out;
  EXPECT_NE(out.find("watch: Level_01_01 reloaded from levels/Level_01_01.tmj: "), std::string::npos) << out;
  EXPECT_EQ(out.find("watch: Level_01_01 reloaded", out.find("reloaded") + 1), std::string::npos)
      << "the broken map was not loaded";
}

}  // namespace
