// The settings file: written whole and atomically on every change, read back by the next launch and
// applied there (bindings to the input, volume and mute to the audio, the window mode unless the
// command line chose one), and a broken file that falls back to the defaults with one log line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/harness/Application.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "src/settings/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/FaultFileSystem.h"

using sparkroll::GameSettings;
using sparkroll::SettingsStore;

namespace {

// SettingsStore and the file layer are global, so each test starts from a quiet, empty log and
// must put both back when it ends.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT may leave its own fault layer installed. It is taken
    // out first, so that the Load below does not go through an object that is gone.
    engine::SetFileSystem(nullptr);
    SettingsStore::Load("");
  }
  std::string File() const { return dir_.Str() + "/settings.json"; }
  int SettingsLogLines() const {
    int n = 0;
    // Counts lines, not mentions: a line with "settings:" in it adds 1 however often the word
    // appears.
    for (const auto& line : engine::Log::Lines()) n += line.find("settings:") != std::string::npos;
    return n;
  }
  testing_support::TempDir dir_;
};

// Builds equal settings on each call, so a test can save one copy and compare what it reads back
// with another.
GameSettings Custom() {
  GameSettings s;
  s.effects_volume = 0.3f;
  s.muted = true;
  s.fullscreen = true;
  s.button_size = sparkroll::ButtonSize::kLarge;
  s.hide_buttons_with_keys = false;
  s.frame_rate = sparkroll::FrameRate::k30;
  s.bindings.BindKey(sparkroll::kActionRight, 0, engine::Key::kL);
  s.bindings.BindKey(sparkroll::kActionJump, 1, engine::Key::kUp);
  s.bindings.BindPad(sparkroll::kActionJump, engine::PadButton::kWest);
  return s;
}

TEST_F(SettingsFile, SettingsSurviveARestartAndReachTheGameUnlessTheCommandLineChoseTheWindow) {
  SettingsStore::Load(dir_.Str());
  EXPECT_EQ(SettingsStore::Current(), GameSettings{});
  EXPECT_TRUE(engine::Log::Contains("no settings.json yet"));
  // Change writes to the folder given to the last Load, here the test's own.
  ASSERT_TRUE(SettingsStore::Change(Custom()));
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_FALSE(std::filesystem::exists(File() + ".tmp")) << "written beside and renamed over";

  struct Launch {
    std::vector<std::string> window_option;
    bool fullscreen;
  };
  // The saved file says fullscreen. With no option that stands, --windowed overrules it, and
  // --fullscreen agrees with it.
  const Launch launches[] = {{{}, true}, {{"--windowed"}, false}, {{"--fullscreen"}, true}};
  engine::GameDescription game;
  game.name = "sparkroll";
  for (const auto& launch : launches) {
    SCOPED_TRACE(launch.window_option.empty() ? "no window option" : launch.window_option[0]);
    std::vector<std::string> args = {"sparkroll", "--headless", "--data-dir",
                                     dir_.Str(),  "--assets",   SPARKROLL_ASSETS_DIR};
    args.insert(args.end(), launch.window_option.begin(), launch.window_option.end());
    std::vector<char*> argv;
    // The pointers go into the strings of args, so args has to be complete before this loop and
    // must outlive the parse.
    for (auto& a : args) argv.push_back(a.data());
    auto line =
        engine::Application::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), game, "test");
    ASSERT_TRUE(line.options);
    SettingsStore::Load("");  // a new process knows nothing yet
    engine::Application app(*line.options);
    // Comes after the application is built, because the saved settings are applied to its input,
    // audio and window.
    SettingsStore::Start(app.Options().data_dir);
    EXPECT_EQ(SettingsStore::Current(), Custom());
    EXPECT_EQ(app.GetRuntime().GetInput().Bindings(), Custom().bindings);
    auto* audio = app.GetRuntime().GetSystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->Volume(), 0.3f);
    EXPECT_TRUE(audio->Muted());
    // Muting silences the mixer but leaves the volume at 0.3, so unmuting can bring it back.
    EXPECT_FLOAT_EQ(audio->MixerVolume(), 0);
    EXPECT_EQ(app.IsFullscreen(), launch.fullscreen);
    EXPECT_EQ(app.FrameRate(), 30);
  }
}

TEST_F(SettingsFile, ABrokenFileFallsBackToTheDefaultsWithOneLogLineAndIsRewrittenOnTheNextChange) {
  struct Case {
    const char* what;
    const char* text;
    const char* problem;                  // in the log line; nullptr: a good file, no line
    void (*expect)(const GameSettings&);  // what was kept; nullptr: all defaults
  };
  // Fields are judged one by one: a bad one falls back to its default and the good ones are kept.
  // Bad bindings fall back as a whole. However many fields are wrong, one line is logged: "wrong
  // types" has two bad fields and still expects one. "A key twice" gives Jump the key A and names
  // no other action, so the clash is with a default binding.
  const Case cases[] = {
      {"garbage", "\x01\x02{{ not json", "not JSON", nullptr},
      {"not an object", "[1, 2, 3]", "not a JSON object", nullptr},
      {"wrong types", R"({"effects_volume": "loud", "muted": 1, "fullscreen": true})",
       "muted is not true or false",
       [](const GameSettings& s) {
         EXPECT_FLOAT_EQ(s.effects_volume, 1);
         EXPECT_FALSE(s.muted);
         EXPECT_TRUE(s.fullscreen) << "the good field is kept";
       }},
      {"volume too high", R"({"effects_volume": 3.5, "muted": true})", "effects_volume",
       [](const GameSettings& s) {
         EXPECT_FLOAT_EQ(s.effects_volume, 1);
         EXPECT_TRUE(s.muted);
       }},
      {"volume below zero", R"({"effects_volume": -0.1})", "effects_volume", nullptr},
      {"music volume too high, music mute a word",
       R"({"music_volume": 1.5, "music_muted": "yes", "muted": true})", "music_volume",
       [](const GameSettings& s) {
         // Compared with a fresh GameSettings rather than a number, so the test holds if the
         // default volume changes.
         EXPECT_FLOAT_EQ(s.music_volume, GameSettings{}.music_volume);
         EXPECT_FALSE(s.music_muted);
         EXPECT_TRUE(s.muted);
       }},
      {"unknown size", R"({"button_size": "huge"})", "button_size", nullptr},
      {"a frame rate by number", R"({"frame_rate": 45})", "frame_rate", nullptr},
      {"a key twice", R"({"bindings": {"Jump": {"keys": ["A"]}}})", "bindings", nullptr},
      {"an unknown key", R"({"bindings": {"Left": {"keys": ["Hyper"]}}})", "bindings", nullptr},
      {"three key slots", R"({"bindings": {"Left": {"keys": ["J", "K", "L"]}}})", "bindings", nullptr},
      {"a pad button by number", R"({"bindings": {"Left": {"pad": 5}}})", "bindings", nullptr},
      {"a good partial file", R"({"bindings": {"Jump": {"keys": ["K", null], "pad": "West"}}, "extra": 1})",
       nullptr,
       [](const GameSettings& s) {
         // The null beside "K" is a valid empty slot, and the unknown field "extra" is passed over
         // without a log line.
         EXPECT_EQ(s.bindings.Of(sparkroll::kActionJump).keys[0], engine::Key::kK);
         EXPECT_EQ(s.bindings.Of(sparkroll::kActionJump).pad, engine::PadButton::kWest);
         // An action the file does not name keeps its default binding.
         EXPECT_EQ(s.bindings.Of(sparkroll::kActionLeft),
                   sparkroll::DefaultBindings().Of(sparkroll::kActionLeft));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that a .bad1 found below comes from this case and not from an earlier one.
    std::filesystem::remove(File() + ".bad1");
    dir_.Write("settings.json", c.text);
    engine::Log::Clear();
    SettingsStore::Load(dir_.Str());
    if (c.expect)
      c.expect(SettingsStore::Current());
    else
      EXPECT_EQ(SettingsStore::Current(), GameSettings{});
    EXPECT_EQ(SettingsLogLines(), c.problem ? 1 : 0);
    if (c.problem) {
      EXPECT_TRUE(engine::Log::Contains(c.problem));
    }
    // A file that is no settings at all is kept aside whole, so a change never writes over it.
    const bool unreadable = c.problem && std::string(c.problem).find("JSON") != std::string::npos;
    // Told apart by the expected message: "not JSON" and "not a JSON object" mean the file was
    // moved, while a message such as "button_size" means it was readable and stays in place.
    EXPECT_EQ(std::filesystem::exists(File() + ".bad1"), unreadable);
    EXPECT_EQ(std::filesystem::exists(File()), !unreadable);
  }

  // Starts from a file that was just moved aside: the change has to create a new one that then
  // loads without a log line.
  dir_.Write("settings.json", "garbage");
  SettingsStore::Load(dir_.Str());
  GameSettings changed = SettingsStore::Current();
  changed.effects_volume = 0.9f;
  ASSERT_TRUE(SettingsStore::Change(changed));
  engine::Log::Clear();
  SettingsStore::Load(dir_.Str());
  EXPECT_EQ(SettingsLogLines(), 0) << "the file is whole again";
  EXPECT_EQ(SettingsStore::Current(), changed);
  std::ifstream in(File());
  std::stringstream text;
  text << in.rdbuf();
  // 0.9f widened to double is about 0.89999998, so the writer has to print the short form for the
  // file to stay readable by hand.
  EXPECT_NE(text.str().find("\"effects_volume\": 0.9"), std::string::npos) << text.str();
}

TEST_F(SettingsFile, AFileTheDiskCannotReadIsNeverWrittenOverInThatRun) {
  // The comma runs Load and then Change and asserts only the result of Change; the inner
  // parentheses keep the macro from seeing two arguments.
  ASSERT_TRUE((SettingsStore::Load(dir_.Str()), SettingsStore::Change(Custom())));
  const std::string kept = [&] {
    std::ifstream in(File());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  // A failing disk and a refused permission are treated alike: the content is unknown, so it must
  // be neither replaced nor moved aside as broken.
  for (const int error : {EIO, EACCES}) {
    SCOPED_TRACE(std::generic_category().message(error));
    testing_support::FaultFileSystem failing;
    failing.unreadable = {"settings.json"};
    failing.read_error = error;
    engine::SetFileSystem(&failing);
    engine::Log::Clear();
    SettingsStore::Load(dir_.Str());
    EXPECT_EQ(SettingsStore::Current(), GameSettings{});
    EXPECT_EQ(SettingsLogLines(), 1);
    EXPECT_TRUE(engine::Log::Contains("leaving the file as it is"));
    GameSettings changed;
    changed.effects_volume = 0.5f;
    // False means that nothing was written. The new value still becomes current, so the player's
    // choice holds for this run.
    EXPECT_FALSE(SettingsStore::Change(changed));
    EXPECT_EQ(SettingsStore::Current(), changed) << "the change is in use all the same";
    // The real layer must be back before failing is destroyed at the end of this pass.
    engine::SetFileSystem(nullptr);
    std::ifstream in(File());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), kept);
    EXPECT_FALSE(std::filesystem::exists(File() + ".bad1"));
  }
  // A fresh Load lifts the block on writing, as it stands for a new run.
  SettingsStore::Load(dir_.Str());
  EXPECT_EQ(SettingsStore::Current(), Custom()) << "the next run reads them again";
}

TEST_F(SettingsFile, AFileOfTheEarlierFolderMovesOnceAndNeverOverAFileInTheNewOne) {
  testing_support::TempDir config;
  const std::string folder = config.Str() + "/sparkroll";
  SettingsStore::Load(dir_.Str());
  ASSERT_TRUE(SettingsStore::Change(Custom()));
  // The second argument is the earlier folder. The new one does not exist yet, so Load has to
  // create it as well as move the file.
  SettingsStore::Load(folder, dir_.Str());
  EXPECT_EQ(SettingsStore::Current(), Custom());
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_TRUE(std::filesystem::exists(folder + "/settings.json"));
  EXPECT_TRUE(engine::Log::Contains("settings: moved '" + File() + "' to '" + folder + "/settings.json'"));

  dir_.Write("settings.json", R"({"effects_volume": 0.1})");  // left by an older version run since
  SettingsStore::Load(folder, dir_.Str());
  EXPECT_EQ(SettingsStore::Current(), Custom()) << "the new folder's file wins";
  EXPECT_TRUE(std::filesystem::exists(File())) << "and the other is left alone";
}

TEST_F(SettingsFile, AWriteKilledOrFailingAtAnyStepLeavesThePreviousFileReadable) {
  SettingsStore::Load(dir_.Str());
  ASSERT_TRUE(SettingsStore::Change(Custom()));
  // Each pass stops the write at another step, either by a kill or by an error, as killed tells.
  testing_support::ForEachStoppedStep(
      0, 6, [&](testing_support::FaultFileSystem& faults, int step, bool killed) {
        // Run on the real file layer, so that each pass starts from what the last one left on
        // disk.
        SettingsStore::Load(dir_.Str());
        engine::SetFileSystem(&faults);
        GameSettings changed = SettingsStore::Current();
        // A different volume for each step, while the bindings stay the same. Whichever file
        // survives, old or new, the bindings can be checked.
        changed.effects_volume = 0.1f * static_cast<float>(step);
        // The result is not checked, since a stopped write may fail; what counts is the file it
        // leaves.
        SettingsStore::Change(changed);
        engine::SetFileSystem(nullptr);
        // A kill at step 0 may come before the first file operation, so only then may the trace be
        // empty.
        if (!killed || step > 0) {
          EXPECT_FALSE(faults.trace.empty()) << "settings go through the file layer in place";
        }
        engine::Log::Clear();
        SettingsStore::Load(dir_.Str());
        EXPECT_EQ(SettingsLogLines(), 0) << "a whole file, the old or the new";
        EXPECT_EQ(SettingsStore::Current().bindings, Custom().bindings);
      });
}

TEST_F(SettingsFile, APipeOrALinkInPlaceOfTheFileIsMovedAsideUnread) {
  testing_support::TempDir elsewhere;
  elsewhere.Write("victim", R"({"effects_volume": 0.2})");
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a link");
    std::filesystem::remove(File());
    // Both names are freed for the second pass: the first leaves a regular file from Change and
    // its pipe under .bad1, and the link has to be moved to that same name.
    std::filesystem::remove(File() + ".bad1");
    if (pipe)
      ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    else
      std::filesystem::create_symlink(elsewhere.Path() / "victim", File());
    engine::Log::Clear();
    // Opening a pipe that has no writer for reading would normally block, so the kind of file has
    // to be checked before it is opened; otherwise this test would hang.
    SettingsStore::Load(dir_.Str());
    EXPECT_EQ(SettingsStore::Current(), GameSettings{});
    EXPECT_EQ(SettingsLogLines(), 1);
    EXPECT_TRUE(engine::Log::Contains("moved aside to " + File() + ".bad1"));
    ASSERT_TRUE(SettingsStore::Change(Custom()));
    // symlink_status looks at the link itself. A plain status would follow it to the victim and
    // report a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File())));
  }
  std::ifstream victim(elsewhere.Path() / "victim");
  std::stringstream text;
  text << victim.rdbuf();
  // The victim's text is unchanged, so the new settings went into a file of their own and not
  // through the link.
  EXPECT_EQ(text.str(), R"({"effects_volume": 0.2})");
}

}  // namespace
