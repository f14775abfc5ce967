// The player's comforts, kept in settings.json in the data directory (never in the save file): the
// effects volume and mute, the music volume and mute, full screen or window, the size of the on-screen
// buttons, hiding them while keys or a gamepad are used, the frame rate, the ghost of the best run, and
// the key and gamepad bindings. A plain record and its JSON form.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"
#include "src/player/GameActions.h"

namespace sparkroll {

enum class ButtonSize { kSmall, kNormal, kLarge };
/// How often the window shows a frame: as often as the display refreshes, or 60 or 30 times a second
/// (fewer frames, less power).
enum class FrameRate { kDisplay, k60, k30 };

/// How much larger than authored the on-screen buttons are drawn.
float ButtonScale(ButtonSize size);
/// "small", "normal", "large": the file's spelling.
const char* ButtonSizeName(ButtonSize size);
/// Frames a second, 0 for the display's own rate.
int FramesPerSecond(FrameRate rate);
/// "display", "60", "30": the file's spelling.
const char* FrameRateName(FrameRate rate);

struct GameSettings {
  /// Effects volume, 0..1.
  float effects_volume = 1;
  /// No effect is heard; the volume is kept.
  bool muted = false;
  /// Music volume, 0..1; a little under the effects by default, so that they stay on top.
  float music_volume = 0.7f;
  /// No music is heard; the volume is kept.
  bool music_muted = false;
  /// Full screen rather than a window (unless the command line chose).
  bool fullscreen = false;
  /// The drawn size of the level's left and right on-screen buttons.
  ButtonSize button_size = ButtonSize::kNormal;
  /// The on-screen buttons hide while keys or a gamepad are used and come back on a touch or click.
  bool hide_buttons_with_keys = true;
  /// A translucent ball replays the level's best run beside the player.
  bool ghost = true;
  /// How often the window shows a frame.
  FrameRate frame_rate = FrameRate::kDisplay;
  bool reduced_motion = false;  // no screen shake, a still menu backdrop
  /// Keys and pad buttons of left, right, jump and pause.
  engine::InputBindings bindings = DefaultBindings();

  bool operator==(const GameSettings&) const = default;
};

/// The file's document: every field, bindings by action name with key and pad button names.
nlohmann::json SettingsToJson(const GameSettings& settings);
/// Reads `json` over the defaults. A field that is missing keeps its default; one of the wrong type or
/// out of range keeps it too and is named in `problems` (the bindings count as one field: any bad,
/// unknown or twice-bound entry keeps all of them at their defaults). Unknown keys are ignored.
GameSettings SettingsFromJson(const nlohmann::json& json, std::vector<std::string>& problems);

}  // namespace sparkroll
