// The music player's decisions in the real game, heard through a recorder at the audio seam: which
// theme each scene gets, no restart when a level reloads, a fade-out and a fresh start when the world
// changes, ducking under the finish menu and adverts, holding still without focus, and the settings
// panel's music volume and mute reaching the music and the file. Interface sounds ride along: a click
// and a highlight move each play their clip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicOutput.h"
#include "engine/audio/MusicSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "scenarios/FlowScenario.h"
#include "src/services/MusicPlayer.h"
#include "src/settings/SettingsStore.h"

namespace {

using engine::MusicSystem;
using sparkroll::SettingsStore;

struct Heard {
  std::vector<std::string> played;  // every Play, in order
  float gain = -1;
  bool paused = false;
};

class RecordingMusic final : public engine::MusicOutput {
 public:
  explicit RecordingMusic(Heard& heard) : heard_(heard) {}
  void Play(const std::string& file) override { heard_.played.push_back(file); }
  void SetGain(float gain) override { heard_.gain = gain; }
  void SetPaused(bool paused) override { heard_.paused = paused; }

 private:
  Heard& heard_;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class Music : public testing_support::FlowScenario {
 protected:
  void SetUp() override {
    FlowScenario::SetUp();
    SettingsStore::Load(DataDir());
    // The test level stands in for a level of the first and of the second world.
    AddSceneCopy("Level_01_01", "Level_Test");
    AddSceneCopy("Level_01_02", "Level_Test");
    AddSceneCopy("Level_02_01", "Level_Test");
  }
  void TearDown() override {
    SettingsStore::Load("");
    FlowScenario::TearDown();
  }
  void InstallServices(engine::Runtime& runtime) override {
    runtime.AddSystem(std::make_unique<engine::UiSystem>(runtime));
    runtime.AddSystem(std::make_unique<MusicSystem>(std::make_unique<RecordingMusic>(heard)));
  }
  /// Starts the game in `scene` with the settings applied, as the game applies them at start-up.
  void Start(const std::string& scene) {
    Launch(scene);
    SettingsStore::Apply();
  }
  MusicSystem& System() { return *rt().GetSystem<MusicSystem>(); }
  /// Loads `scene` the way the game does, at the end of a frame.
  void Go(const std::string& scene) {
    rt().RequestSceneLoad(scene);
    Frames(1);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }
  float Full() const { return SettingsStore::Current().music_volume; }

  Heard heard;
};

TEST_F(Music, EachSceneGetsTheMenuThemeOrItsWorldsTheme) {
  Start("Menu");
  Frames(1);
  ASSERT_TRUE(sparkroll::MusicPlayer::instance);
  const struct {
    const char* scene;
    const char* theme;
  } cases[] = {{"Menu", "music/menu"},
               {"Start", "music/menu"},
               {"Level_01_01", "music/world1"},
               {"Level_01_08", "music/world1"},
               {"Level_02_01_pre1", "music/world2"},
               {"Level_02_02", "music/world2"},
               {"Level_1", "music/world3"},
               {"Level_5", "music/world3"},
               {"Level_Test", "music/menu"}};
  for (const auto& c : cases)
    EXPECT_EQ(sparkroll::MusicPlayer::instance->ThemeFor(c.scene), c.theme) << c.scene;
  ASSERT_EQ(heard.played.size(), 1u);
  EXPECT_TRUE(EndsWith(heard.played[0], "music/menu.ogg")) << heard.played[0];
}

TEST_F(Music, AReloadKeepsTheThemeGoingAndAnotherWorldFadesOutThenStartsItsOwn) {
  Start("Level_01_01");
  Seconds(MusicSystem::kFadeInS);
  ASSERT_EQ(heard.played.size(), 1u);
  EXPECT_TRUE(EndsWith(heard.played[0], "music/world1.ogg")) << heard.played[0];
  EXPECT_FLOAT_EQ(heard.gain, Full()) << "faded in to the music volume";

  Go("Level_01_01");
  Go("Level_01_02");
  Seconds(0.5f);
  EXPECT_EQ(heard.played.size(), 1u) << "the same world never restarts its theme";
  EXPECT_FLOAT_EQ(heard.gain, Full());

  Go("Level_02_01");
  Frames(3);
  EXPECT_EQ(heard.played.size(), 1u) << "the old theme fades out first";
  EXPECT_LT(heard.gain, Full());
  EXPECT_GT(heard.gain, 0);
  Seconds(MusicSystem::kFadeOutS);
  ASSERT_EQ(heard.played.size(), 2u);
  EXPECT_TRUE(EndsWith(heard.played[1], "music/world2.ogg")) << heard.played[1];
  EXPECT_LT(heard.gain, Full()) << "and the new one fades in";
  Seconds(MusicSystem::kFadeInS);
  EXPECT_FLOAT_EQ(heard.gain, Full());
}

TEST_F(Music, TheMusicDucksUnderTheFinishMenuAndAnAdvertAndHoldsStillWithoutFocus) {
  Start("Level_Test");
  Seconds(MusicSystem::kFadeInS);
  Click("UI/controls/pause");
  Seconds(MusicSystem::kDuckS);
  EXPECT_FLOAT_EQ(heard.gain, Full() * MusicSystem::kDuckedGain) << "paused: the finish menu shows";
  Click("UI/finish_menu/back");
  Seconds(MusicSystem::kDuckS);
  EXPECT_FLOAT_EQ(heard.gain, Full());

  sparkroll::MusicPlayer::instance->OnAdStarted("video");
  Seconds(MusicSystem::kDuckS);
  EXPECT_FLOAT_EQ(heard.gain, Full() * MusicSystem::kDuckedGain) << "an advert plays";
  sparkroll::MusicPlayer::instance->OnAdFinished("video", engine::ShowResult::kFinished);
  Seconds(MusicSystem::kDuckS);
  EXPECT_FLOAT_EQ(heard.gain, Full());

  rt().SetFocus(false);
  EXPECT_TRUE(heard.paused);
  Seconds(1);
  EXPECT_EQ(heard.played.size(), 1u);
  rt().SetFocus(true);
  EXPECT_FALSE(heard.paused);
}

TEST_F(Music, ThePanelsMusicVolumeAndMuteReachTheMusicAndTheFile) {
  Start("Level_Test");
  Frames(2);
  Click("UI/controls/pause");
  Click("UI/finish_menu/settings");
  const std::string panel = "UI/settings_panel/window/";
  Click(panel + "music_volume_down");
  Click(panel + "music_volume_down");
  EXPECT_FLOAT_EQ(System().Volume(), 0.5f);
  Click(panel + "music_mute");
  EXPECT_TRUE(System().Muted());
  EXPECT_FLOAT_EQ(heard.gain, 0);
  EXPECT_FLOAT_EQ(SettingsStore::Current().effects_volume, 1) << "the effects keep their own volume";
  EXPECT_FALSE(SettingsStore::Current().muted);

  SettingsStore::Load(DataDir());
  EXPECT_FLOAT_EQ(SettingsStore::Current().music_volume, 0.5f) << "written at the change";
  EXPECT_TRUE(SettingsStore::Current().music_muted);
}

TEST_F(Music, AClickAndAHighlightMovePlayTheInterfaceSounds) {
  Start("Menu");
  Frames(2);
  engine::AudioLog::Clear();
  for (engine::Key key : {engine::Key::kDown, engine::Key::kReturn}) {
    rt().GetInput().SetKey(key, true);
    Frames(1);
    rt().GetInput().SetKey(key, false);
    Frames(1);
  }
  ASSERT_GE(engine::AudioLog::Played().size(), 2u);
  EXPECT_EQ(engine::AudioLog::Played()[0].clip, "sounds/tick") << "the highlight moved";
  EXPECT_EQ(engine::AudioLog::Played()[1].clip, "sounds/click") << "Return clicked it";
}

}  // namespace
