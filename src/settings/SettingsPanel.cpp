/*
 * Runs the settings window and the pause key. A button that alters a setting goes through Change,
 * which edits a copy of the stored settings, hands it to SettingsStore and redraws the labels with
 * Refresh. Rebinding takes several frames: Wait starts a capture in the input and notes its target
 * in capture_action_ and capture_slot_, OnFrame polls for the result, and StopCapture drops it.
 * Change, Wait, Close and OnDisable all stop a waiting capture first, so at most one is open.
 */
#include "src/settings/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/settings/SettingsStore.h"
#include "src/ui/ChildParts.h"

namespace sparkroll {
namespace {

constexpr const char* kNone = "—";
// A slot waiting for its key glows, whatever the button's own tint.
constexpr engine::Color kWaitingTint{1, 0.78f, 0.26f, 1};

engine::Input& GameInput() {
  return engine::Runtime::Current().GetInput();
}

// Only the bytes a to z change, so the bytes of a UTF-8 character outside ASCII pass through
// whole.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Volumes move on tenths, so that repeated steps land on round figures.
float Stepped(float volume, float step) {
  // From 0.7 a step of 0.1 gives 8 tenths, so 0.8; from 1 it gives 1.1, clamped to 1. A step under
  // half a tenth is lost: 0.7 + 0.04 rounds back to 0.7.
  return std::clamp(std::round((volume + step) * 10) / 10, 0.0f, 1.0f);
}

// The result says whether a button was really pressed, which lets PauseKey stop at the first one
// that was. A path that finds nothing, an object without a Button and a disabled button all count
// as not showing.
bool ClickIfShowing(const std::string& path) {
  engine::SceneObject* object = engine::Find(path);
  engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (!button || !button->interactable || !button->IsActiveAndEnabled()) return false;
  button->Click();
  return true;
}

}  // namespace

std::string KeyLabel(engine::Key key) {
  switch (key) {
    case engine::Key::kUnknown:
      return kNone;
    case engine::Key::kLeft:
      return "←";
    case engine::Key::kRight:
      return "→";
    case engine::Key::kUp:
      return "↑";
    case engine::Key::kDown:
      return "↓";
    default:
      return Upper(engine::KeyName(key));
  }
}

std::string PadLabel(engine::PadButton button) {
  using engine::PadButton;
  // There is no default case, so a compiler that checks enum switches can point out a button added
  // later; kCount gets the dash after the switch.
  switch (button) {
    case PadButton::kSouth:
      return "A";
    case PadButton::kEast:
      return "B";
    case PadButton::kWest:
      return "X";
    case PadButton::kNorth:
      return "Y";
    case PadButton::kStart:
      return "START";
    case PadButton::kBack:
      return "BACK";
    case PadButton::kDpadLeft:
      return "D-PAD ←";
    case PadButton::kDpadRight:
      return "D-PAD →";
    case PadButton::kDpadUp:
      return "D-PAD ↑";
    case PadButton::kDpadDown:
      return "D-PAD ↓";
    case PadButton::kLeftShoulder:
      return "LB";
    case PadButton::kRightShoulder:
      return "RB";
    case PadButton::kLeftStick:
      return "L3";
    case PadButton::kRightStick:
      return "R3";
    case PadButton::kCount:
      break;
  }
  return kNone;
}

void SettingsPanel::OnCreate() {
  window_ = Owner().FindChild("window");
  // Without a "window" child window_ stays null, IsOpen stays false and Open does nothing.
  if (window_) window_->SetActive(false);
}

void SettingsPanel::OnDisable() {
  StopCapture();
}

bool SettingsPanel::IsOpen() const {
  return window_ && window_->ActiveSelf();
}

void SettingsPanel::Open() {
  // A second Open must not get further: it would find hide_while_open already hidden, set
  // hid_other_ to false, and Close would then leave the menu hidden.
  if (!window_ || IsOpen()) return;
  hid_other_ = hide_while_open && hide_while_open->ActiveSelf();
  if (hid_other_) hide_while_open->SetActive(false);
  window_->SetActive(true);
  Refresh();
}

void SettingsPanel::Close() {
  // Comes before the window is hidden, because StopCapture redraws the labels only while the panel
  // is open.
  StopCapture();
  if (!IsOpen()) return;
  window_->SetActive(false);
  if (hid_other_ && hide_while_open) hide_while_open->SetActive(true);
  hid_other_ = false;
}

// The edit gets a full copy because the store replaces the whole record: fields the edit leaves
// alone keep their values. The store's result is not looked at, since the new settings are in
// force, and are shown, even when the file was not written.
template <class Edit>
void SettingsPanel::Change(Edit edit) {
  StopCapture();
  GameSettings s = SettingsStore::Current();
  edit(s);
  SettingsStore::Change(s);
  Refresh();
}

void SettingsPanel::StepVolume(float step) {
  Change([step](GameSettings& s) { s.effects_volume = Stepped(s.effects_volume, step); });
}

void SettingsPanel::ToggleMute() {
  Change([](GameSettings& s) { s.muted = !s.muted; });
}

void SettingsPanel::StepMusicVolume(float step) {
  Change([step](GameSettings& s) { s.music_volume = Stepped(s.music_volume, step); });
}

void SettingsPanel::ToggleMusicMute() {
  Change([](GameSettings& s) { s.music_muted = !s.music_muted; });
}

void SettingsPanel::ToggleFullscreen() {
  Change([](GameSettings& s) { s.fullscreen = !s.fullscreen; });
}

void SettingsPanel::CycleButtonSize() {
  Change([](GameSettings& s) {
    s.button_size = s.button_size == ButtonSize::kSmall    ? ButtonSize::kNormal
                    : s.button_size == ButtonSize::kNormal ? ButtonSize::kLarge
                                                           : ButtonSize::kSmall;
  });
}

void SettingsPanel::ToggleGhost() {
  Change([](GameSettings& s) { s.ghost = !s.ghost; });
}

void SettingsPanel::CycleFrameRate() {
  Change([](GameSettings& s) {
    s.frame_rate = s.frame_rate == FrameRate::kDisplay ? FrameRate::k60
                   : s.frame_rate == FrameRate::k60    ? FrameRate::k30
                                                       : FrameRate::kDisplay;
  });
}

void SettingsPanel::ToggleHideButtons() {
  Change([](GameSettings& s) { s.hide_buttons_with_keys = !s.hide_buttons_with_keys; });
}

void SettingsPanel::ToggleReducedMotion() {
  Change([](GameSettings& s) { s.reduced_motion = !s.reduced_motion; });
}

void SettingsPanel::ResetControls() {
  Change([](GameSettings& s) { s.bindings = DefaultBindings(); });
}

void SettingsPanel::CaptureKey(std::string slot) {
  const size_t slash = slot.find('/');
  // "Jump/1" has its slash at 4, which gives index 1 and the action name "Jump". Without a slash
  // the index is -1, and the call is ignored.
  const int index = slash == std::string::npos ? -1 : std::atoi(slot.c_str() + slash + 1);
  if (index >= 0 && index < engine::ActionBinding::kKeySlots)
    Wait(GameActions().Find(slot.substr(0, slash)), index);
}

void SettingsPanel::CapturePad(std::string action) {
  Wait(GameActions().Find(action), -1);
}

void SettingsPanel::Wait(engine::Action action, int slot) {
  // Ends the earlier capture before the action is checked, so an unknown action name leaves
  // nothing waiting.
  StopCapture();
  if (action == engine::kNoAction) return;
  capture_action_ = action;
  capture_slot_ = slot;
  GameInput().BeginCapture(slot < 0 ? engine::CaptureKind::kPadButton : engine::CaptureKind::kKey);
  Refresh();
}

void SettingsPanel::StopCapture() {
  if (capture_action_ == engine::kNoAction) return;
  // Cleared before Refresh, so that the slot shows its binding again rather than the prompt.
  capture_action_ = engine::kNoAction;
  // OnDisable leads here too, so the runtime is asked for only if there still is one.
  if (engine::Runtime::HasCurrent()) GameInput().CancelCapture();
  if (IsOpen()) Refresh();
}

void SettingsPanel::OnFrame() {
  if (capture_action_ == engine::kNoAction) return;
  const std::optional<engine::CaptureResult> result = GameInput().TakeCapture();
  if (!result) return;
  // The target is copied and capture_action_ cleared before Change runs. Change begins with
  // StopCapture, which then returns at once instead of cancelling a capture that has already been
  // taken.
  const engine::Action action = capture_action_;
  const int slot = capture_slot_;
  capture_action_ = engine::kNoAction;
  if (result->cancelled) {
    Refresh();
    return;
  }
  Change([&](GameSettings& s) {
    if (slot < 0)
      s.bindings.BindPad(action, result->pad);
    else
      s.bindings.BindKey(action, slot, result->key);
  });
}

void SettingsPanel::SetLabel(const std::string& path, const std::string& text) {
  SetChildText(Owner(), path, text);
}

void SettingsPanel::SetSlot(const std::string& path, const std::string& text, bool waiting) {
  SetLabel(path + "/label", text);
  // The colour is set on every refresh, so a slot that no longer waits goes back to white without
  // being remembered.
  if (engine::SceneObject* object = Owner().FindChild(path))
    if (auto* image = object->GetComponent<engine::Image>())
      image->color = waiting ? kWaitingTint : engine::Color{1, 1, 1, 1};
}

void SettingsPanel::Refresh() {
  const GameSettings& s = SettingsStore::Current();
  const engine::AppHost* app = engine::App::Host();
  // Rounded rather than cut off, so a float a hair below a whole percent still shows that percent.
  SetLabel("window/volume_value",
           std::to_string(static_cast<int>(std::lround(s.effects_volume * 100))) + "%");
  SetLabel("window/mute/label", s.muted ? "MUTED" : "SOUND ON");
  SetLabel("window/music_volume_value",
           std::to_string(static_cast<int>(std::lround(s.music_volume * 100))) + "%");
  SetLabel("window/music_mute/label", s.music_muted ? "MUTED" : "MUSIC ON");
  // The running application is asked first, because the command line can make the window differ
  // from the stored setting. The stored value serves only when there is no application.
  SetLabel("window/fullscreen/label", (app ? app->IsFullscreen() : s.fullscreen) ? "FULL SCREEN" : "WINDOW");
  SetLabel("window/button_size/label", Upper(ButtonSizeName(s.button_size)));
  SetLabel("window/auto_hide/label", s.hide_buttons_with_keys ? "ON" : "OFF");
  SetLabel("window/ghost/label", s.ghost ? "ON" : "OFF");
  SetLabel("window/frame_rate/label", Upper(FrameRateName(s.frame_rate)));
  SetLabel("window/reduced_motion/label", s.reduced_motion ? "ON" : "OFF");
  // Actions serve as plain indexes from 0, and their names build the child paths: Jump's first key
  // slot is "window/bind_Jump/key0".
  for (engine::Action action = 0; action < s.bindings.Count(); ++action) {
    const engine::ActionBinding& b = s.bindings.Of(action);
    const std::string row = std::string("window/bind_") + GameActions().Name(action) + "/";
    const bool here = capture_action_ == action;
    for (int slot = 0; slot < engine::ActionBinding::kKeySlots; ++slot) {
      // With "Jump/1" being captured, only key1 in the Jump row waits. In a pad capture
      // capture_slot_ is -1, which matches no key slot, so only that row's pad slot waits.
      const bool waiting = here && capture_slot_ == slot;
      SetSlot(row + "key" + std::to_string(slot),
              waiting ? "press a key…" : KeyLabel(b.keys[static_cast<size_t>(slot)]), waiting);
    }
    const bool waiting = here && capture_slot_ < 0;
    SetSlot(row + "pad", waiting ? "press a button…" : PadLabel(b.pad), waiting);
  }
  SetLabel("window/hint", capture_action_ == engine::kNoAction
                              ? "Choose a slot, then press the key or gamepad button for it"
                          : capture_slot_ < 0 ? "Press a gamepad button, or Escape to cancel"
                                              : "Press a key, or Escape to cancel");
}

void PauseKey::OnFrame() {
  if (!GameInput().GetButtonDown("Pause")) return;
  if (auto* panel = Owner().GetComponent<SettingsPanel>(); panel && panel->IsOpen()) {
    // The press is used up here; going on could also press a button behind the panel.
    panel->Close();
    return;
  }
  for (const std::string& back : back_buttons)
    if (ClickIfShowing(back)) return;
  // The resume button is tried only if the pause button was not pressed. Trying both could pause
  // the level and resume it on the same press.
  if (!ClickIfShowing(pause_button)) ClickIfShowing(resume_button);
}

}  // namespace sparkroll
