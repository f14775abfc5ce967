// The live save record and its file, "data.vqx". Runs on the main thread only.
//
// A save never destroys the previous one: the document goes to a temporary file beside the save,
// which is flushed; the check file (CheckPath) is replaced to describe the new save and the one that
// becomes the backup; the current save becomes the backup, and the temporary file is renamed over the
// save. A process killed at any point leaves either the old or the new record loadable, each matching
// the check in place (a missing save next to a backup means the kill came between the two renames).
// A save of the record already on disk writes nothing, so the backup is always one real generation
// older than the save.
// A save that cannot be read never stops the game: it is moved aside under a new name, the backup is
// used when it reads, otherwise the game goes on with a fresh record, and it is not a first start. A
// save that fails its check is treated as unreadable when its backup passes. A save the storage fails
// to read (EIO, EACCES) is left alone: the game plays on from memory and writes nothing that run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/data/DataSave.h"

namespace sparkroll {

/// What the player should be told about the save, on the main menu.
enum class SaveTrouble {
  kNone,
  /// The save could not be read this run; it is left untouched and progress is not kept.
  kNotRead,
  /// The latest save could not be written; progress since then lives in memory only.
  kNotWritten,
};

class SaveSystem {
 public:
  /// Current major format version.
  static constexpr int32_t version = 2;
  /// Current minor format version.
  static constexpr int32_t versionMinor = 1;

  /// The live record; callers change it in place and call SaveData when it must be kept.
  static inline DataSave dataSave;
  /// Full path of the save file, set by Init.
  static inline std::string dataPath;
  /// True when the most recent LoadData found no save (a new player).
  static inline bool isFirstStart = false;

  /// The persistent data directory, without a trailing separator; call before Init.
  static void SetDataDirectory(std::string directory);

  /// Sets `dataPath` to the data directory with "data.vqx" appended directly, no separator between.
  static void Init();
  /// Reads the save into `dataSave`, or starts a new player when there is none. Once at start-up.
  static void LoadData();
  /// Stamps the current versions and replaces the file with the live record. False when the file could
  /// not be replaced; the previous file is then untouched and the record stays as it is in memory.
  static bool SaveData();
  /// Stamps `version` and `versionMinor` on the live record.
  static void SetDefauldData();
  /// Adds `amount` (negative to take) to the saved spark total in memory, held at the 32-bit limits.
  static void ChangeSparks(int32_t amount);
  /// Records `stars` as the latest result of `levelCode`, then saves.
  static void LevelSetFinished(std::string_view levelCode, int32_t stars);
  /// The value of `isFirstStart`.
  static bool IsFirstStart();
  /// Deletes the save and its backup and starts over as a new player; does nothing without a save.
  static void ResetAllData();

  /// Where the previous good save is kept.
  static std::string BackupPath();
  /// Where the check of the save and its backup is kept.
  static std::string CheckPath();
  /// What the player should be told about the save now.
  static SaveTrouble Trouble();

 private:
  static void FixSaveForVersion(int32_t target_version, int32_t previous_version);
  static void TakeLoadedRecord(DataSave loaded);
  static void Recover(const std::string& why_unreadable);
  static void KeepFilesAsTheyAre(const std::string& why);
};

}  // namespace sparkroll
