/*
 * Tells the engine's registry which components the settings code offers, and under which strings
 * their fields and operations are found. Each string is paired here with a member pointer, so a
 * member can be renamed in C++ while its string stays.
 */
#include "src/settings/Register.h"

#include "engine/core/Registry.h"
#include "src/settings/OnScreenButtons.h"
#include "src/settings/PadNotice.h"
#include "src/settings/SettingsPanel.h"

namespace sparkroll {

void RegisterSettingsComponents(engine::Registry& registry) {
  registry.Add<OnScreenButtons>("OnScreenButtons").Field("buttons", &OnScreenButtons::buttons);
  using SP = SettingsPanel;
  // The template's buttons call these operations by name, so a changed string must be changed
  // there too.
  registry.Add<SP>("SettingsPanel")
      .Field("hide_while_open", &SP::hide_while_open)
      .Operation("Open", &SP::Open)
      .Operation("Close", &SP::Close)
      .Operation("StepVolume", &SP::StepVolume)
      .Operation("ToggleMute", &SP::ToggleMute)
      .Operation("StepMusicVolume", &SP::StepMusicVolume)
      .Operation("ToggleMusicMute", &SP::ToggleMusicMute)
      .Operation("ToggleFullscreen", &SP::ToggleFullscreen)
      .Operation("CycleButtonSize", &SP::CycleButtonSize)
      .Operation("ToggleHideButtons", &SP::ToggleHideButtons)
      .Operation("ToggleGhost", &SP::ToggleGhost)
      .Operation("CycleFrameRate", &SP::CycleFrameRate)
      .Operation("ToggleReducedMotion", &SP::ToggleReducedMotion)
      .Operation("CaptureKey", &SP::CaptureKey)
      .Operation("CapturePad", &SP::CapturePad)
      .Operation("ResetControls", &SP::ResetControls);
  registry.Add<PauseKey>("PauseKey")
      .Field("back_buttons", &PauseKey::back_buttons)
      .Field("pause_button", &PauseKey::pause_button)
      .Field("resume_button", &PauseKey::resume_button);
  // Neither field nor operation: PadNotice finds its Text on its own object.
  registry.Add<PadNotice>("PadNotice");
}

}  // namespace sparkroll
