// The settings panel, one template ("ui/settings_panel") under the UI canvas of the menu and of every
// level; the menu's gear button and the pause menu's gear button open it. Its buttons call the
// operations below (bindings written in the template); every change goes through SettingsStore, which
// writes the file and applies it at once. The labels are refreshed from the current settings.
//
// Rebinding: a key slot waits for the next key ("press a key…"), a pad slot for the next gamepad button;
// Escape, another slot or closing the panel cancels. The panel expects its children by name:
// "window" (shown while open), "window/<row>/label" texts for the option rows, and for each action A
// "window/bind_A/key0", "window/bind_A/key1" and "window/bind_A/pad", each with a "label" text.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/InputBindings.h"

namespace engine {
class Registry;
}

namespace sparkroll {

/// How a key is shown on a panel button (arrows as arrows, other keys by name).
std::string KeyLabel(engine::Key key);
/// How a pad button is shown (the Xbox names SDL's positions follow: "A" is the south button).
std::string PadLabel(engine::PadButton button);

class SettingsPanel : public engine::Component {
 public:
  /// Hidden while the panel is open and shown again when it closes (the main menu, the pause menu),
  /// so keyboard navigation stays inside the panel.
  engine::Ref<engine::SceneObject> hide_while_open;

  /// Finds "window" and hides it.
  void OnCreate() override;
  /// Takes a finished key or button capture.
  void OnFrame() override;
  /// A capture never outlives the panel.
  void OnDisable() override;

  /// The gear buttons: shows the window with the current settings, hiding `hide_while_open`.
  void Open();
  /// The close button, and the pause key while open: cancels a capture and hides the window.
  void Close();
  bool IsOpen() const;

  /// Volume up or down by `step`, kept within 0..1 on tenths.
  void StepVolume(float step);
  /// Mute on and off; the volume is kept for when the sound comes back.
  void ToggleMute();
  /// Music volume up or down by `step`, kept within 0..1 on tenths.
  void StepMusicVolume(float step);
  /// Music mute on and off; the music volume is kept.
  void ToggleMusicMute();
  /// Full screen and window; the command line's choice, when it made one, stays in force.
  void ToggleFullscreen();
  /// Small, normal, large, small, ...
  void CycleButtonSize();
  /// Whether the on-screen buttons hide while keys or a gamepad are in use.
  void ToggleHideButtons();
  /// The ghost of the level's best run on or off (from the next level start).
  void ToggleGhost();
  /// Display, 60, 30, and round again.
  void CycleFrameRate();
  /// Whether the screen stays still (no shake at a death).
  void ToggleReducedMotion();
  /// `slot` is "<Action>/<index>", e.g. "Jump/0": waits for the key to put there.
  void CaptureKey(std::string slot);
  /// `action` is "Left", "Right", "Jump" or "Pause": waits for the pad button to bind to it.
  void CapturePad(std::string action);
  /// Every key and pad button back to the defaults.
  void ResetControls();

 private:
  /// Stops a capture, edits a copy of the current settings, hands it to the store, shows the result.
  template <class Edit>
  void Change(Edit edit);
  /// Waits for a key for `slot` of `action`, or for a pad button when `slot` is -1.
  void Wait(engine::Action action, int slot);
  void StopCapture();
  void Refresh();
  void SetLabel(const std::string& path, const std::string& text);
  /// A binding slot's label, and its glow while it waits for a press.
  void SetSlot(const std::string& path, const std::string& text, bool waiting);

  engine::Ref<engine::SceneObject> window_;
  bool hid_other_ = false;  // `hide_while_open` was shown when the panel opened, and was hidden by it
  engine::Action capture_action_ = engine::kNoAction;  // kCount: no capture waits
  int capture_slot_ = -1;                              // -1: the pad button
};

/// The pause action (Escape, P, the Start button by default): closes an open settings panel on its
/// object, else presses the first showing one of the back buttons (the purchase dialog's close, the
/// world and level lists' back), else the level's pause button, else the pause menu's resume button.
class PauseKey : public engine::Component {
 public:
  /// Pressed first, the first of them showing: they close what lies on top.
  std::vector<std::string> back_buttons{"pay_for_check_point/close", "UI/m_levels/back", "UI/m_worlds/back"};
  /// Pressed when the pause action goes down while it is showing (the level is running).
  std::string pause_button = "UI/controls/pause";
  /// Pressed otherwise when it is showing (the level is paused).
  std::string resume_button = "UI/finish_menu/back";

  /// Looks the buttons up only on a frame the pause action went down.
  void OnFrame() override;
};

}  // namespace sparkroll
