// The settings in the real scenes: the level's on-screen buttons (size, hiding while keys or a pad are
// used), the pause key and its binding, the panel opened from the pause menu and from the main menu,
// rebinding through it, its volume and mute reaching the audio system, and its frame rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenarios/FlowScenario.h"
#include "src/services/SoundManager.h"
#include "src/settings/OnScreenButtons.h"
#include "src/settings/SettingsPanel.h"
#include "src/settings/SettingsStore.h"

namespace {

using engine::Key;
using sparkroll::GameSettings;
using sparkroll::SettingsStore;

// Ends in a slash so that a control's name can be appended directly.
const std::string kPanel = "UI/settings_panel/window/";

// Drives the settings through the same input and clicks a player uses. The settings store is
// static and shared by all tests in the process, so it is loaded anew both before and after each
// one.
class SettingsScenario : public testing_support::FlowScenario {
 protected:
  void SetUp() override {
    FlowScenario::SetUp();
    // Reads this test's own data directory, so changes made by an earlier test do not carry over.
    SettingsStore::Load(DataDir());
  }
  void TearDown() override {
    SettingsStore::Load("");
    FlowScenario::TearDown();
  }
  engine::Input& In() { return rt().GetInput(); }
  // The key is held for one frame and released for another. Without the second frame, two presses
  // of the same key in a row could look like one long press.
  void Press(Key key) {
    In().SetKey(key, true);
    Frames(1);
    In().SetKey(key, false);
    Frames(1);
  }
  // Down and up are queued before a single frame, so the whole tap has to be noticed within that
  // frame even though the finger is already gone at its end.
  void Touch() {
    In().QueuePointer({1, engine::PointerPhase::kDown, {960, 200}});
    In().QueuePointer({1, engine::PointerPhase::kUp, {960, 200}});
    Frames(1);
  }
  // Edits a copy and hands it to Change, so the new settings take the store's normal route. The
  // parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
  void ChangeSettings(void (*edit)(GameSettings&)) {
    GameSettings s = SettingsStore::Current();
    edit(s);
    SettingsStore::Change(s);
  }
  // Gives false for a missing arrow as well as for a hidden one. The test therefore also expects
  // each side to be drawn at some point, which proves that the path is right.
  bool ArrowDrawn(const std::string& side) {
    engine::SceneObject* arrow = Object("UI/controls/" + side + "/Image/arrow");
    return arrow && arrow->GetComponent<engine::Image>()->IsEnabled();
  }
  // Gives an empty string when the object does not exist, so an expected empty label alone does
  // not prove that the object is there.
  std::string Label(const std::string& path) {
    engine::SceneObject* object = Object(path);
    return object ? object->GetComponent<engine::Text>()->text : "";
  }
  bool Paused() { return engine::Time::Scale() == 0; }
};

TEST_F(SettingsScenario, OnScreenButtonsHideWhileKeysOrAPadAreUsedAndComeBackOnATouchAtTheirSize) {
  Launch("Level_Test");
  Frames(2);
  auto* left_area = Object("UI/controls/left");
  ASSERT_NE(left_area, nullptr);
  EXPECT_TRUE(ArrowDrawn("left"));
  // The key is still down when the arrows are checked and is released before the touch, so the
  // touch is the latest input when they are expected back.
  In().SetKey(Key::kRight, true);
  Frames(1);
  EXPECT_FALSE(ArrowDrawn("left"));
  EXPECT_FALSE(ArrowDrawn("right"));
  EXPECT_TRUE(left_area->GetComponent<engine::Image>()->IsEnabled()) << "the touch area itself stays";
  In().SetKey(Key::kRight, false);
  Touch();
  EXPECT_TRUE(ArrowDrawn("left"));
  EXPECT_TRUE(ArrowDrawn("right"));
  In().SetPadButton(engine::PadButton::kSouth, true);
  Frames(1);
  EXPECT_FALSE(ArrowDrawn("right")) << "a gamepad hides them too";
  In().SetPadButton(engine::PadButton::kSouth, false);
  Touch();
  EXPECT_TRUE(ArrowDrawn("right"));

  ChangeSettings([](GameSettings& s) { s.hide_buttons_with_keys = false; });
  Press(Key::kSpace);
  EXPECT_TRUE(ArrowDrawn("left")) << "hiding is the player's choice";

  auto& rect = *Object("UI/controls/left/Image")->GetComponent<engine::RectTransform>();
  // Both sizes are measured against these offsets, read before any size change. Large gives 1.35
  // times the authored value and Small 0.75 times it; scaling the current value instead would give
  // 1.35 * 0.75 = 1.0125 after the second change.
  const engine::Vec2 authored_min = rect.offset_min, authored_max = rect.offset_max;
  ChangeSettings([](GameSettings& s) { s.button_size = sparkroll::ButtonSize::kLarge; });
  Frames(1);
  EXPECT_FLOAT_EQ(rect.offset_min.x, authored_min.x * 1.35f);
  EXPECT_FLOAT_EQ(rect.offset_max.y, authored_max.y * 1.35f);
  ChangeSettings([](GameSettings& s) { s.button_size = sparkroll::ButtonSize::kSmall; });
  Frames(1);
  EXPECT_FLOAT_EQ(rect.offset_max.x, authored_max.x * 0.75f);
}

TEST_F(SettingsScenario, ThePauseKeyPausesAndResumesTheLevelAndFollowsItsBinding) {
  Launch("Level_Test");
  Frames(2);
  Press(Key::kEscape);
  EXPECT_TRUE(Paused());
  EXPECT_NE(engine::Find("UI/finish_menu/back"), nullptr) << "the pause menu, with its resume button";
  // P resumes what Escape paused: both keys trigger the pause action until the binding is changed.
  Press(Key::kP);
  EXPECT_FALSE(Paused());
  EXPECT_EQ(engine::Find("UI/finish_menu"), nullptr);

  // Replaces the key in slot 0, which held Escape. The next two presses show both halves of the
  // change: the old key does nothing and the new one pauses.
  ChangeSettings([](GameSettings& s) { s.bindings.BindKey(engine::Action::kPause, 0, Key::kQ); });
  Press(Key::kEscape);
  EXPECT_FALSE(Paused()) << "Escape is no longer the pause key";
  Press(Key::kQ);
  EXPECT_TRUE(Paused());
}

TEST_F(SettingsScenario, ThePanelOpensFromThePauseMenuAndItsVolumeAndMuteReachTheAudioAndTheFile) {
  Launch("Level_Test");
  rt().AddSystem(std::make_unique<engine::AudioSystem>(true));
  // The audio system is added after the level was launched, so the current settings have to be
  // applied again to reach its mixer.
  SettingsStore::Apply();
  auto& audio = *rt().GetSystem<engine::AudioSystem>();
  Frames(2);
  Click("UI/controls/pause");
  Click("UI/finish_menu/settings");
  EXPECT_EQ(engine::Find("UI/finish_menu"), nullptr) << "the pause menu steps aside";
  Click(kPanel + "volume_down");
  Click(kPanel + "volume_down");
  EXPECT_EQ(Label(kPanel + "volume_value"), "80%");
  // The tolerance is one step of a 128-step volume scale: 0.8 is 102.4 steps, and a mixer that
  // rounds down to 102 gives about 0.797, which still passes.
  EXPECT_NEAR(audio.MixerVolume(), 0.8f, 1.0f / 128);
  Click(kPanel + "mute");
  EXPECT_EQ(Label(kPanel + "mute/label"), "MUTED");
  EXPECT_FLOAT_EQ(audio.MixerVolume(), 0);
  // Emptied so that the one entry expected below can only be the jump. The log still notes the
  // sound while muted, but the number of playing sounds must not rise.
  engine::AudioLog::Clear();
  const int playing = audio.PlayingCount();  // the pause sound may still ring
  sparkroll::SoundManager::instance->Jump();
  EXPECT_EQ(engine::AudioLog::Played().size(), 1u);
  EXPECT_EQ(audio.PlayingCount(), playing) << "the game's sounds go through the muted mixer";

  EXPECT_EQ(Label(kPanel + "frame_rate/label"), "DISPLAY");
  Click(kPanel + "frame_rate");
  EXPECT_EQ(Label(kPanel + "frame_rate/label"), "60");
  Click(kPanel + "frame_rate");
  EXPECT_EQ(Label(kPanel + "frame_rate/label"), "30");

  // Loading again replaces the settings in memory with those in the file, so the checks below
  // prove what was written. The volume is still 0.8 although the mixer was at 0: muting is stored
  // beside the volume and does not overwrite it.
  SettingsStore::Load(DataDir());
  EXPECT_FLOAT_EQ(SettingsStore::Current().effects_volume, 0.8f) << "written at the change";
  EXPECT_TRUE(SettingsStore::Current().muted);
  EXPECT_EQ(SettingsStore::Current().frame_rate, sparkroll::FrameRate::k30);

  // Escape is also the pause key, so this one press could both close the panel and resume the
  // level. Only the panel may react, and the pause menu it had replaced comes back.
  Press(Key::kEscape);
  EXPECT_FALSE(Object("UI/settings_panel")->GetComponent<sparkroll::SettingsPanel>()->IsOpen());
  EXPECT_TRUE(Paused()) << "Escape closes the panel, it does not resume as well";
  EXPECT_NE(engine::Find("UI/finish_menu/back"), nullptr);
}

TEST_F(SettingsScenario, RebindingInTheMenuPanelTakesTheNextKeyOrButtonAndEscapeCancels) {
  Launch("Menu");
  Frames(2);
  Click("UI/m_main/settings");
  EXPECT_EQ(engine::Find("m_main"), nullptr);
  const std::string right = kPanel + "bind_Right/key0";
  EXPECT_EQ(Label(right + "/label"), "→");
  // The click only puts the button into its waiting state, shown by the changed label; the next
  // key pressed becomes the binding.
  Click(right);
  EXPECT_EQ(Label(right + "/label"), "press a key…");
  Press(Key::kL);
  EXPECT_EQ(Label(right + "/label"), "L");
  EXPECT_EQ(In().Bindings().Of(engine::Action::kRight).keys[0], Key::kL);

  Click(kPanel + "bind_Jump/key1");
  // A key serves one action at a time. Giving A to Jump takes it away from Left, whose second slot
  // is then shown as empty.
  Press(Key::kA);  // Left's second key until now
  EXPECT_EQ(Label(kPanel + "bind_Jump/key1/label"), "A");
  EXPECT_EQ(Label(kPanel + "bind_Left/key1/label"), "—");

  Click(kPanel + "bind_Jump/key0");
  Press(Key::kEscape);
  EXPECT_EQ(Label(kPanel + "bind_Jump/key0/label"), "SPACE") << "cancelled";
  EXPECT_TRUE(Object("UI/settings_panel")->GetComponent<sparkroll::SettingsPanel>()->IsOpen())
      << "the Escape that cancels does not close the panel";

  Click(kPanel + "bind_Jump/pad");
  // A pad slot waits for a pad button in the same way as a key slot waits for a key. The new
  // binding is already shown after the frame in which the button goes down.
  In().SetPadButton(engine::PadButton::kRightShoulder, true);
  Frames(1);
  EXPECT_EQ(Label(kPanel + "bind_Jump/pad/label"), "RB");

  // Read back from the file, so the key, the taken-over key and the pad button are all shown to be
  // saved without any separate confirmation in the panel.
  SettingsStore::Load(DataDir());
  const engine::InputBindings& saved = SettingsStore::Current().bindings;
  EXPECT_EQ(saved.Of(engine::Action::kRight).keys[0], Key::kL);
  EXPECT_EQ(saved.Of(engine::Action::kJump).keys[1], Key::kA);
  EXPECT_EQ(saved.Of(engine::Action::kJump).pad, engine::PadButton::kRightShoulder);

  // Reset has to reach the live input bindings, not just the labels of the panel.
  Click(kPanel + "reset");
  EXPECT_EQ(In().Bindings(), engine::InputBindings::Defaults());
  Click(kPanel + "close");
  EXPECT_NE(engine::Find("m_main"), nullptr);
}

TEST_F(SettingsScenario, TheMenuTellsHowToMapAJoystickSdlDoesNotKnow) {
  Launch("Menu");
  Frames(1);
  EXPECT_EQ(Label("UI/pad_notice"), "");
  // Stands in for plugging in a real device: a name and an SDL joystick GUID. The notice must
  // repeat both and give the full path of the mapping file, because an SDL mapping line starts
  // with that GUID and the player has to know where to put it.
  In().ReportUnknownPad({"Retro Stick", "03000000aaaa0000bbbb000000000000"});
  Frames(1);
  const std::string notice = Label("UI/pad_notice");
  EXPECT_NE(notice.find("Retro Stick"), std::string::npos) << notice;
  EXPECT_NE(notice.find("03000000aaaa0000bbbb000000000000"), std::string::npos) << notice;
  EXPECT_NE(notice.find(DataDir() + "/gamecontrollerdb.txt"), std::string::npos) << notice;
}

}  // namespace
