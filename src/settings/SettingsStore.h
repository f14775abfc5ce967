// The settings file and the one place settings reach the running game. The store holds the current
// settings for the whole process (a static facility, like SaveSystem): start-up reads settings.json from
// the data directory and applies it before the window opens; every change writes the file again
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

  /// Start-up, before the application runs: Load from its data directory, then Apply.
  static void Start(const std::string& data_dir);
  /// Reads `data_dir`/settings.json and makes it current. A missing file gives the defaults with one
  /// info line; an unreadable or broken one gives the defaults (for the broken fields) with one warning
  /// line, and is left alone until the next change rewrites it. An empty `data_dir` gives the defaults
  /// and no file (changes are then kept in memory only).
  static void Load(const std::string& data_dir);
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
