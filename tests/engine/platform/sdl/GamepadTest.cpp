// The window front end's gamepads, on SDL's dummy video driver with SDL's virtual joysticks: a joystick
// SDL has no mapping for is reported (log line, Input's list for the menu's notice); a mapping line in
// the data directory's gamecontrollerdb.txt makes it a gamepad whose buttons drive the bound actions.
// Also the window's full-screen switch.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/harness/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlFrontEnd.h"
#include "engine/runtime/Runtime.h"
#include "support/EngineFixture.h"
#include "support/TestActions.h"

using namespace engine;

namespace {

constexpr const char* kStickName = "Sparkroll Test Stick";

/// Plugs in a virtual joystick of no known type (so SDL's database has no mapping for it); returns
/// its device index.
int PlugStick() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 2;
  desc.nbuttons = 8;
  desc.vendor_id = 0x5053;
  desc.product_id = 0x0001;
  desc.name = kStickName;
  return SDL_JoystickAttachVirtualEx(&desc);
}

std::string GuidOf(int device_index) {
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_index), guid, sizeof guid);
  return guid;
}

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver's window never has the focus, and SDL drops joystick input while no window has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Log::SetQuiet(true);
    Log::Clear();
    assets_.Write("scenes/build.json", R"({"scenes": []})");
  }
  void TearDown() override {
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    if (stick_handle_) SDL_JoystickClose(stick_handle_);
    if (stick_ >= 0) SDL_JoystickDetachVirtual(stick_);
    app_.reset();  // the renderer goes before the window it draws into
    front_end_.reset();
  }
  void Open() {
    AppOptions options;
    options.assets_dir = assets_.Str();
    options.data_dir = data_.Str();
    app_ = std::make_unique<Application>(options);
    In().SetActions(test_actions::Table());
    std::string error;
    front_end_ = OpenWindowFrontEnd(*app_, error);
    ASSERT_TRUE(front_end_) << error;
  }
  void Frame() {
    front_end_->BeginFrame();
    In().Update(1.0f / 60);
  }
  Input& In() { return app_->GetRuntime().GetInput(); }

  testing_support::TempDir assets_, data_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<FrontEnd> front_end_;
  int stick_ = -1;
  SDL_Joystick* stick_handle_ = nullptr;
};

TEST_F(GamepadTest, AJoystickWithoutAMappingIsReportedOnceWithItsNameAndGuid) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  const int index = PlugStick();  // there before the game starts
  ASSERT_GE(index, 0) << SDL_GetError();
  const std::string guid = GuidOf(index);
  Open();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);  // the front end holds its own
  Frame();
  ASSERT_EQ(In().UnknownPads().size(), 1u);
  EXPECT_EQ(In().UnknownPads()[0].name, kStickName);
  EXPECT_EQ(In().UnknownPads()[0].guid, guid);
  EXPECT_TRUE(Log::Contains(std::string("joystick '") + kStickName + "' (GUID " + guid + ")"));
  EXPECT_TRUE(Log::Contains("gamecontrollerdb.txt"));
  SDL_JoystickDetachVirtual(index);
  Frame();
  stick_ = PlugStick();  // the same kind plugged in again while the game runs
  Frame();
  EXPECT_EQ(In().UnknownPads().size(), 1u) << "reported once";
}

TEST_F(GamepadTest, AMappingInTheDataDirectoryMakesItAGamepadThatDrivesTheBindings) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  stick_ = PlugStick();  // plugged in before the game starts, as a player would
  ASSERT_GE(stick_, 0);
  const std::string guid = GuidOf(stick_);
  data_.Write("gamecontrollerdb.txt",
              "# my own pad\n" + guid + "," + kStickName +
                  ",a:b0,b:b1,x:b2,y:b3,back:b4,start:b5,leftshoulder:b6,rightshoulder:b7,"
                  "leftx:a0,lefty:a1,platform:Linux,\n");
  Open();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);  // the front end holds its own
  EXPECT_TRUE(Log::Contains("gamepad mappings: 1 from " + data_.Str() + "/gamecontrollerdb.txt"));
  EXPECT_TRUE(Log::Contains(std::string("gamepad connected: ") + kStickName));
  stick_handle_ = SDL_JoystickOpen(stick_);
  Frame();
  EXPECT_TRUE(In().UnknownPads().empty());

  InputBindings b(test_actions::Table());
  b.BindPad(test_actions::kJump, PadButton::kRightShoulder);
  In().SetBindings(b);
  SDL_JoystickSetVirtualButton(stick_handle_, 7, SDL_PRESSED);  // mapped as the right shoulder
  Frame();
  EXPECT_TRUE(In().GetPadButton(PadButton::kRightShoulder));
  EXPECT_TRUE(In().GetButtonDown("Jump"));
  SDL_JoystickSetVirtualButton(stick_handle_, 7, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(stick_handle_, 0, SDL_PRESSED);  // the south button, Jump's no more
  Frame();
  EXPECT_TRUE(In().GetPadButton(PadButton::kSouth));
  EXPECT_FALSE(In().GetButton("Jump"));
}

TEST_F(GamepadTest, APipeInPlaceOfTheMappingsIsRefusedUnreadInOneLine) {
  ASSERT_EQ(mkfifo((data_.Path() / "gamecontrollerdb.txt").c_str(), 0600), 0);
  // On this thread: SDL started on a helper thread keeps that thread's buffers, which the leak checker
  // reports. A regression hangs here until ctest's time-out instead of failing at once.
  Open();
  int lines = 0;
  for (const auto& line : Log::Lines()) lines += line.find("gamecontrollerdb.txt") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(Log::Contains("cannot read the gamepad mappings: " + data_.Str() +
                            "/gamecontrollerdb.txt cannot be read (it is a pipe"));
}

TEST_F(GamepadTest, TheWindowSwitchesToFullScreenAndBack) {
  Open();
  EXPECT_FALSE(front_end_->IsFullscreen());
  front_end_->SetFullscreen(true);
  EXPECT_TRUE(front_end_->IsFullscreen());
  front_end_->SetFullscreen(false);
  EXPECT_FALSE(front_end_->IsFullscreen());
}

}  // namespace
