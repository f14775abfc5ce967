// The game as `cmake --install --strip` lays it out, in the prefix the install fixture fills before
// these tests run: the files a desktop expects and how they name each other, the size budget, and the
// installed binary running headless on its own assets with SPARKROLL_ASSETS unset.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "engine/content/Resources.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kSizeBudget = 10u << 20;

const fs::path kPrefix = SPARKROLL_TEST_PREFIX;
const fs::path kAssets = kPrefix / SPARKROLL_INSTALL_ASSETSDIR;
const fs::path kData = kPrefix / SPARKROLL_INSTALL_DATADIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The first capture of `pattern` in `text`, or "".
// The notes for authors and Tiled's project, which the install leaves out.
bool IsForAuthors(const fs::path& relative) {
  const std::string name = relative.filename().string();
  const std::string extension = relative.extension().string();
  return name.rfind("README", 0) == 0 || name == "objecttypes.json" || extension == ".tiled-project" ||
         extension == ".tiled-session";
}

std::string Find(const std::string& text, const std::string& pattern) {
  std::smatch match;
  return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
}

std::uintmax_t TreeSize(const fs::path& root) {
  std::uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) total += entry.file_size();
  return total;
}

class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(kAssets / "scenes/build.json"))
        << "nothing installed under " << kPrefix
        << ": run these through ctest, whose install fixture fills it";
  }
};

TEST_F(InstalledTree, CarriesEveryAssetButTheAuthorNotes) {
  int shipped = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SPARKROLL_SOURCE_ASSETS_DIR)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), SPARKROLL_SOURCE_ASSETS_DIR);
    const fs::path installed = kAssets / relative;
    if (IsForAuthors(relative)) {
      EXPECT_FALSE(fs::exists(installed)) << relative << " is for authors, not a game file";
      continue;
    }
    ++shipped;
    ASSERT_TRUE(fs::is_regular_file(installed)) << relative << " is not installed";
    EXPECT_EQ(ReadFile(installed), ReadFile(entry.path())) << relative;
  }
  EXPECT_GT(shipped, 0);
}

TEST_F(InstalledTree, FindsTheGeneratedSoundsUnderItsOwnAssets) {
  // No search directories: the build tree's generated folder must not be what finds them.
  const engine::Resources resources(kAssets.string());
  int sounds = 0;
  for (const auto& entry : fs::directory_iterator(SPARKROLL_SOUNDS_DIR)) {
    const std::string name = "sounds/" + entry.path().stem().string();
    EXPECT_EQ(resources.Locate(name, {".wav", ".ogg"}), (kAssets / name).string() + ".wav") << name;
    EXPECT_EQ(ReadFile(kAssets / (name + ".wav")), ReadFile(entry.path())) << name;
    ++sounds;
  }
  EXPECT_GT(sounds, 0);
}

TEST_F(InstalledTree, TheLauncherIconAndAppStreamEntryNameEachOther) {
  const fs::path metainfo = kData / "metainfo" / (std::string(SPARKROLL_APP_ID) + ".metainfo.xml");
  const std::string appstream = ReadFile(metainfo);
  ASSERT_FALSE(appstream.empty()) << metainfo;
  EXPECT_EQ(Find(appstream, "<id>([^<]*)</id>"), SPARKROLL_APP_ID);

  const std::string desktop_id = Find(appstream, "<launchable type=\"desktop-id\">([^<]*)</launchable>");
  const std::string launcher = ReadFile(kData / "applications" / desktop_id);
  ASSERT_FALSE(launcher.empty()) << "the AppStream entry launches '" << desktop_id
                                 << "', which is not installed";

  const std::string exec = Find(launcher, "\nExec=([^ \n]*)");
  EXPECT_TRUE(fs::is_regular_file(kPrefix / SPARKROLL_INSTALL_BINDIR / exec)) << "Exec=" << exec;
  EXPECT_EQ(Find(appstream, "<binary>([^<]*)</binary>"), exec);

  const std::string icon = Find(launcher, "\nIcon=([^\n]*)");
  ASSERT_FALSE(icon.empty());
  EXPECT_TRUE(fs::is_regular_file(kData / "icons/hicolor/scalable/apps" / (icon + ".svg"))) << icon;
  // A PNG's IHDR chunk holds the width and height as big-endian words at bytes 16 and 20.
  const std::string png = ReadFile(kData / "icons/hicolor/256x256/apps" / (icon + ".png"));
  ASSERT_GE(png.size(), 24u) << icon << ".png";
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  auto word = [&](size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 3]));
  };
  EXPECT_EQ(word(16), 256u);
  EXPECT_EQ(word(20), 256u);

  EXPECT_TRUE(fs::is_regular_file(kPrefix / SPARKROLL_INSTALL_MANDIR / "man6/sparkroll.6"));
}

TEST_F(InstalledTree, StaysWithinTheSizeBudget) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build is several times larger than what players install";
#endif
  const std::uintmax_t binary = fs::file_size(kPrefix / SPARKROLL_INSTALL_BINDIR / "sparkroll");
  const std::uintmax_t assets = TreeSize(kAssets);
  const std::uintmax_t total = TreeSize(kPrefix);
  std::cout << "installed: binary " << binary << " B, assets " << assets << " B, everything " << total
            << " B\n";
  EXPECT_LE(total, kSizeBudget);
}

struct RunResult {
  int status;
  std::string log;
};

// Runs an installed binary the way a player's desktop would: a home of its own, SPARKROLL_ASSETS unset.
RunResult RunInstalled(const fs::path& binary, const testing_support::TempDir& home,
                       const std::string& args) {
  const std::string log = home.Str() + "/log.txt";
  const std::string cmd = "env -u SPARKROLL_ASSETS HOME=" + home.Str() + " XDG_DATA_HOME=" + home.Str() +
                          "/xdg XDG_CONFIG_HOME=" + home.Str() + "/config " + binary.string() + " " + args +
                          " >" + log + " 2>&1";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(log)};
}

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// A player's first launch plays the intro; the next one opens the menu, drawn with every sprite, text
// and sound the installed tree must hold.
TEST_F(InstalledTree, RunsHeadlessToTheMenuWithEverythingItDraws) {
  testing_support::TempDir home;
  const fs::path binary = kPrefix / SPARKROLL_INSTALL_BINDIR / "sparkroll";
  const std::string tree_file = home.Str() + "/tree.json";
  for (const char* scene : {"_Cutscene", "Menu"}) {
    SCOPED_TRACE(scene);
    const RunResult run = RunInstalled(
        binary, home,
        "--headless --frames 60 --dump-tree " + tree_file + " --screenshot " + home.Str() + "/shot.png");
    ASSERT_EQ(run.status, 0) << run.log;
    // A sprite, sound or font the installed tree lacks would be a warning here.
    EXPECT_EQ(run.log.find("warning:"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
    const auto tree = ReadJson(tree_file);
    ASSERT_TRUE(tree.is_object());
    EXPECT_EQ(tree["scene"], scene);
    EXPECT_EQ(tree["frame"], 60);
    EXPECT_TRUE(fs::is_regular_file(home.Path() / "shot.png"));
  }
  // The save's name is the data directory's path with "data.vqx" appended, as the game's saves have
  // always been found.
  EXPECT_TRUE(fs::is_regular_file(home.Path() / "xdg/sparkroll/filesdata.vqx"))
      << "the data directory follows XDG_DATA_HOME";
}

// A copy of the tree elsewhere, with a scene only that copy has put first in its build list: loading it
// shows the binary reads the assets beside itself, not the source tree's or the configured prefix's.
TEST_F(InstalledTree, AMovedTreeStartsInTheFirstSceneOfItsOwnBuildList) {
  testing_support::TempDir moved;
  fs::copy(kPrefix, moved.Path() / "prefix", fs::copy_options::recursive);
  const fs::path assets = moved.Path() / "prefix" / SPARKROLL_INSTALL_ASSETSDIR;
  auto build = ReadJson(assets / "scenes/build.json");
  ASSERT_TRUE(build.is_object());
  build["scenes"].insert(build["scenes"].begin(), "InstallProbe");
  std::ofstream(assets / "scenes/build.json") << build.dump();
  std::ofstream(assets / "scenes/InstallProbe.json") << R"({"objects": [{"name": "probe"}]})";

  testing_support::TempDir home;
  const RunResult run = RunInstalled(moved.Path() / "prefix" / SPARKROLL_INSTALL_BINDIR / "sparkroll", home,
                                     "--headless --frames 2 --dump-tree " + home.Str() + "/tree.json");
  ASSERT_EQ(run.status, 0) << run.log;
  const auto tree = ReadJson(home.Path() / "tree.json");
  ASSERT_TRUE(tree.is_object());
  EXPECT_EQ(tree["scene"], "InstallProbe");
  ASSERT_EQ(tree["objects"].size(), 1u);
  EXPECT_EQ(tree["objects"][0]["name"], "probe");
}

// The settings belong in the config folder: an earlier version's file in the data directory moves there
// once. A data directory named on the command line keeps its own settings, so a test run never reads or
// changes the player's.
TEST_F(InstalledTree, SettingsLiveInTheConfigFolderUnlessTheCommandLineNamesADataDirectory) {
  testing_support::TempDir home;
  const fs::path binary = kPrefix / SPARKROLL_INSTALL_BINDIR / "sparkroll";
  const std::string settings = R"({"effects_volume": 0.25})";
  home.Write("xdg/sparkroll/files/settings.json", settings);
  RunResult run = RunInstalled(binary, home, "--headless --frames 2");
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_FALSE(fs::exists(home.Path() / "xdg/sparkroll/files/settings.json"));
  EXPECT_EQ(ReadFile(home.Path() / "config/sparkroll/settings.json"), settings);
  EXPECT_NE(run.log.find("settings: moved"), std::string::npos) << run.log;

  run = RunInstalled(binary, home, "--headless --frames 2 --data-dir " + home.Str() + "/run");
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("no settings.json yet"), std::string::npos) << "the player's file is not read";
  EXPECT_EQ(ReadFile(home.Path() / "config/sparkroll/settings.json"), settings);
  EXPECT_TRUE(fs::is_regular_file(home.Path() / "rundata.vqx")) << "the save lies beside the named folder";
}

}  // namespace
