// The settings file and the one place settings reach the running game. The store holds the current
// settings for the whole process (a static facility, like SaveSystem): start-up reads settings.json from
// the config folder (or from the data directory the command line names) and applies it before the
// window opens; every change writes the file again
// (temporary file, flushed, renamed over the old one) and applies it at once.
//
// Applying: the bindings go to the runtime's Input, the effects volume and mute to its AudioSystem, the
// music volume and mute to its MusicSystem,
// full screen to the Application (where --fullscreen or --windowed on the command line wins). The
// on-screen buttons read their size and hiding rule from Current() as they draw.
#pragma once

#include <string>

#include "src/settings/GameSettings.h"

namespace sparkroll {

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.json";

  /// Start-up, before the application runs: Load from `folder` (moving a file of `earlier_folder`
  /// there first, as Load says), then Apply.
  static void Start(const std::string& folder, const std::string& earlier_folder = "");
  /// Reads `folder`/settings.json and makes it current; a file in `earlier_folder` (where earlier
  /// versions kept it) is moved to `folder` first, once, when `folder` has none. A missing file gives
  /// the defaults with one info line. A file that is not JSON, or not a regular file, is moved aside
  /// and gives the defaults; broken fields give their defaults; each with one warning line. A file the
  /// storage fails to read gives the defaults and is never written over in this run. An empty
  /// `folder` gives the defaults and no file (changes are then kept in memory only).
  static void Load(const std::string& folder, const std::string& earlier_folder = "");
  /// The settings in use; the defaults before Load.
  static const GameSettings& Current();
  /// Makes `settings` current, applies them and writes the file. False (with a log line) when the file
  /// could not be written; the settings are in use anyway.
  static bool Change(const GameSettings& settings);
  /// Hands the current settings to the current runtime and application (whichever exist).
  static void Apply();
  /// The file, or "" before Load.
  static std::string Path();

 private:
  static bool Write();
};

}  // namespace sparkroll
