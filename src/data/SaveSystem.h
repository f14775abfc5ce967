// The live save record and its file, "data.vqx". Runs on the main thread only.
//
// A save never destroys the previous one: the document goes to a temporary file beside the save,
// which is flushed, the current save becomes the backup, and the temporary file is renamed over the
// save. A process killed at any point leaves either the old or the new record loadable (a missing save
// next to a backup means the kill came between the two renames).
// A save that cannot be read never stops the game: it is moved aside under a new name, the backup is
// used when it reads, otherwise the game goes on with a fresh record, and it is not a first start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/data/DataSave.h"

namespace sparkroll {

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
  /// Where a save is written before it replaces the file.
  static std::string TempPath();

 private:
  static void FixSaveForVersion(int32_t target_version, int32_t previous_version);
  static void TakeLoadedRecord(DataSave loaded);
  static void RecoverFromBackup();
};

}  // namespace sparkroll
