#include "src/data/SaveSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"
#include "src/data/SaveCheck.h"
#include "src/data/SaveCodec.h"

namespace sparkroll {
namespace {

using Bytes = std::vector<uint8_t>;

// What the game knows of the files on disk, since the last load.
struct DiskState {
  std::optional<Bytes> save;      // the save file's bytes, as last read or written
  std::optional<Bytes> backup;    // the backup's, when read or written
  bool check_lists_save = false;  // the check file in place describes `save`
  bool writes_held = false;       // the save could not be read: its files stay as they are this run
  SaveTrouble trouble = SaveTrouble::kNone;
  Bytes failed_document;  // the last document that could not be written, reported once
};

DiskState& Disk() {
  static DiskState state;
  return state;
}

std::string& DataDirectory() {
  static std::string directory;
  return directory;
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

engine::Result<Bytes> ReadSaveBytes(const std::string& path) {
  return engine::ReadFile(path, kMaxSaveDocumentBytes);
}

// The check file's fingerprints; nothing when there is none (a save written before checks existed, or
// after a reset) or it cannot be read, which is said in one line: the save is then read without it.
std::optional<std::vector<SaveFingerprint>> ReadCheck(const std::string& path) {
  if (!engine::Files().Exists(path)) return std::nullopt;
  const engine::Result<Bytes> bytes = engine::ReadFile(path, kMaxSaveCheckBytes + 1);
  if (!bytes) {
    engine::Log::Warning("Save check " + bytes.error() + "; the save is read without it");
    return std::nullopt;
  }
  engine::Result<std::vector<SaveFingerprint>> check = DecodeSaveCheck(*bytes);
  if (!check) {
    engine::Log::Warning("Save check file " + path + " " + check.error() + "; the save is read without it");
    return std::nullopt;
  }
  return std::move(*check);
}

enum class Rotation {
  kKeepAsBackup,  // the save in place becomes the backup
  kMoveAside,     // the save in place is unreadable: moved aside, the backup stays
  kNone,          // there is no save in place
};

// The record on disk got no check yet (a save written before checks existed): the check alone is
// written, so the backup stays one generation older.
void WriteCheckOnly() {
  DiskState& disk = Disk();
  std::vector<SaveFingerprint> fingerprints = {FingerprintOf(*disk.save)};
  if (disk.backup) fingerprints.push_back(FingerprintOf(*disk.backup));
  if (const engine::Status replaced =
          engine::ReplaceFile(SaveSystem::CheckPath(), EncodeSaveCheck(fingerprints));
      !replaced) {
    engine::Log::Warning("Save check not written to " + SaveSystem::CheckPath() + ": " + replaced.error() +
                         "; the save is read without it");
    return;
  }
  disk.check_lists_save = true;
}

bool WriteSave(const Bytes& document, Rotation rotation, const std::string& why_unreadable) {
  DiskState& disk = Disk();
  engine::FileSystem& files = engine::Files();
  const std::string backup = SaveSystem::BackupPath();
  const bool had_save = rotation != Rotation::kNone && files.Exists(SaveSystem::dataPath);
  std::vector<std::string> temporaries;
  const auto fail = [&](const std::string& why, const std::string& outcome) {
    for (const std::string& temp : temporaries) files.Remove(temp);
    if (disk.failed_document != document)
      engine::Log::Error("Save not written to " + SaveSystem::dataPath + ": " + why + "; " + outcome);
    disk.failed_document = document;
    disk.trouble = SaveTrouble::kNotWritten;
    return false;
  };
  const auto step_failed = [](const std::string& step, int error) {
    return step + " failed (" + ErrorText(error) + ")";
  };
  const std::string kept = had_save ? "the previous save is unchanged; the next save tries again"
                                    : "no save is kept yet; the next save tries again";

  const engine::Result<std::string> temp = engine::WriteTemporaryBeside(SaveSystem::dataPath, document);
  if (!temp) return fail(temp.error(), kept);
  temporaries.push_back(*temp);

  // The check goes in place first and names both the new save and the file that will be its backup,
  // so whatever a crash leaves at either path still matches it.
  const std::optional<Bytes> next_backup = rotation == Rotation::kKeepAsBackup ? disk.save : disk.backup;
  std::vector<SaveFingerprint> fingerprints = {FingerprintOf(document)};
  if (next_backup) fingerprints.push_back(FingerprintOf(*next_backup));
  const engine::Result<std::string> check =
      engine::WriteTemporaryBeside(SaveSystem::CheckPath(), EncodeSaveCheck(fingerprints));
  if (!check) return fail(check.error(), kept);
  temporaries.push_back(*check);
  if (const int error = files.Rename(*check, SaveSystem::CheckPath()))
    return fail(step_failed("renaming " + *check, error), kept);
  temporaries.pop_back();

  if (had_save && rotation == Rotation::kKeepAsBackup) {
    if (const int error = files.Rename(SaveSystem::dataPath, backup))
      return fail(step_failed("keeping the backup " + backup, error), kept);
  }
  if (had_save && rotation == Rotation::kMoveAside &&
      !engine::MoveAside(SaveSystem::dataPath, "Save file", why_unreadable))
    return fail("the unreadable save is in the way", "it stays as it is; the next save tries again");
  if (const int error = files.Rename(*temp, SaveSystem::dataPath)) {
    // Put the previous save back where the next load looks first.
    const bool restored =
        !had_save || rotation != Rotation::kKeepAsBackup || files.Rename(backup, SaveSystem::dataPath) == 0;
    return fail(step_failed("renaming " + *temp, error),
                restored ? kept : "the previous save is in " + backup + ", where the next load finds it");
  }
  engine::FlushDirectoryOf(SaveSystem::dataPath);
  disk.backup = next_backup;
  disk.save = document;
  disk.check_lists_save = true;
  disk.failed_document.clear();
  disk.trouble = SaveTrouble::kNone;
  return true;
}

}  // namespace

void SaveSystem::SetDataDirectory(std::string directory) {
  DataDirectory() = std::move(directory);
}

std::string SaveSystem::BackupPath() {
  return dataPath + ".bak";
}

std::string SaveSystem::CheckPath() {
  return dataPath + ".sum";
}

SaveTrouble SaveSystem::Trouble() {
  return Disk().trouble;
}

void SaveSystem::Init() {
  if (DataDirectory().empty())
    engine::Log::Warning("No persistent data directory set; the save goes to the working directory");
  dataPath = DataDirectory() + "data.vqx";
}

void SaveSystem::SetDefauldData() {
  dataSave.version = version;
  dataSave.versionMinor = versionMinor;
}

bool SaveSystem::IsFirstStart() {
  return isFirstStart;
}

void SaveSystem::LoadData() {
  DiskState& disk = Disk();
  disk = DiskState{};
  engine::FileSystem& files = engine::Files();
  const bool has_save = files.Exists(dataPath);
  const bool has_backup = files.Exists(BackupPath());
  // The check file alone also says the game saved before: a recovery killed between moving the
  // unreadable save aside and putting the fresh one in place leaves only the check.
  if (!has_save && !has_backup && !files.Exists(CheckPath())) {
    isFirstStart = true;
    SetDefauldData();
    SaveData();
    return;
  }
  isFirstStart = false;
  const std::optional<std::vector<SaveFingerprint>> check = ReadCheck(CheckPath());
  if (!has_save) {
    engine::Log::Warning("Save file " + dataPath + " is missing beside its " +
                         (has_backup ? "backup" : "check file") + ": an earlier save was cut off");
    Recover("");
    return;
  }
  engine::Result<Bytes> bytes = ReadSaveBytes(dataPath);
  if (!bytes) {
    if (engine::IsStorageError(bytes.error_code())) return KeepFilesAsTheyAre(bytes.error());
    return Recover(bytes.error());
  }
  if (check && !Matches(*check, *bytes)) {
    const engine::Result<Bytes> backup =
        files.Exists(BackupPath()) ? ReadSaveBytes(BackupPath()) : engine::Result<Bytes>(engine::Error{""});
    if (backup && Matches(*check, *backup))
      return Recover(dataPath + " does not match its check file " + CheckPath());
    engine::Log::Warning("Save file " + dataPath + " matches neither its check file " + CheckPath() +
                         " nor has a backup that does; it is read as it is");
  }
  engine::Result<DataSave> loaded = DecodeSaveDocument(*bytes, dataPath);
  if (!loaded) return Recover(loaded.error());
  disk.check_lists_save = check && Matches(*check, *bytes);
  disk.save = std::move(*bytes);
  if (files.Exists(BackupPath())) {
    if (engine::Result<Bytes> backup = ReadSaveBytes(BackupPath())) disk.backup = std::move(*backup);
  }
  TakeLoadedRecord(std::move(*loaded));
}

void SaveSystem::TakeLoadedRecord(DataSave loaded) {
  dataSave = std::move(loaded);
  // The fix changes memory only: after a normal load the file keeps its old version until the next
  // SaveData. A version 1 record, for example, comes out with an empty levelsFinished.
  if (dataSave.version != version) FixSaveForVersion(version, dataSave.version);
}

// The storage failed, so the files may well be good: nothing is moved or written this run, and the
// game plays on from the backup when that reads, else from a fresh record.
void SaveSystem::KeepFilesAsTheyAre(const std::string& why) {
  DiskState& disk = Disk();
  disk.writes_held = true;
  disk.trouble = SaveTrouble::kNotRead;
  std::string plays_on = "a fresh record";
  dataSave = DataSave{};
  if (engine::Files().Exists(BackupPath())) {
    if (engine::Result<Bytes> backup = ReadSaveBytes(BackupPath())) {
      if (engine::Result<DataSave> record = DecodeSaveDocument(*backup, BackupPath())) {
        TakeLoadedRecord(std::move(*record));
        plays_on = "the backup " + BackupPath();
      }
    }
  }
  engine::Log::Error("Save file " + why +
                     "; the save and its backup are left untouched, the game plays on from " + plays_on +
                     " and keeps no progress this run");
}

// The save in place (named by `why_unreadable`; none when it is empty) cannot be used. The backup is
// taken when it reads, else a fresh record, and a readable save is in place at once so the next start
// is not taken for a new player. The fresh save and its check are written before the unreadable one is
// moved aside, so a crash at any step leaves the unreadable file, the fresh save or the check in place,
// each of which tells the next start that this is not a first one.
void SaveSystem::Recover(const std::string& why_unreadable) {
  DiskState& disk = Disk();
  const std::string backup = BackupPath();
  bool restored = false;
  if (engine::Files().Exists(backup)) {
    engine::Result<Bytes> bytes = ReadSaveBytes(backup);
    if (!bytes && engine::IsStorageError(bytes.error_code())) return KeepFilesAsTheyAre(bytes.error());
    engine::Result<DataSave> loaded =
        bytes ? DecodeSaveDocument(*bytes, backup) : engine::Result<DataSave>(engine::Error{bytes.error()});
    if (loaded) {
      engine::Log::Warning("Save restored from its backup " + backup);
      TakeLoadedRecord(std::move(*loaded));
      disk.backup = std::move(*bytes);
      restored = true;
    } else {
      engine::MoveAside(backup, "Save file", loaded.error());
    }
  }
  if (!restored) {
    engine::Log::Warning("No readable save at " + dataPath + "; going on with a fresh record");
    dataSave = DataSave{};
  }
  SetDefauldData();
  WriteSave(EncodeSaveDocument(dataSave), why_unreadable.empty() ? Rotation::kNone : Rotation::kMoveAside,
            why_unreadable);
}

void SaveSystem::FixSaveForVersion(int32_t target_version, [[maybe_unused]] int32_t previous_version) {
  // Finished levels of an older format are not carried over; everything else is.
  if (target_version == 2) dataSave.levelsFinished = LevelStarsMap{};
}

bool SaveSystem::SaveData() {
  SetDefauldData();
  DiskState& disk = Disk();
  if (disk.writes_held) return false;
  const Bytes document = EncodeSaveDocument(dataSave);
  if (document.size() > kMaxSaveDocumentBytes) {
    if (disk.failed_document != document)
      engine::Log::Error("Save not written to " + dataPath + ": the record would take " +
                         std::to_string(document.size()) + " bytes, more than a save may hold");
    disk.failed_document = document;
    disk.trouble = SaveTrouble::kNotWritten;
    return false;
  }
  if (disk.save == document) {
    if (!disk.check_lists_save) WriteCheckOnly();
    return true;
  }
  return WriteSave(document, Rotation::kKeepAsBackup, "");
}

void SaveSystem::ChangeSparks(int32_t amount) {
  const int64_t total = int64_t{dataSave.sparks} + amount;
  dataSave.sparks = static_cast<int32_t>(
      std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void SaveSystem::LevelSetFinished(std::string_view levelCode, int32_t stars) {
  if (!dataSave.levelsFinished) dataSave.levelsFinished.emplace();
  dataSave.levelsFinished->Set(levelCode, stars);
  SaveData();
}

void SaveSystem::ResetAllData() {
  engine::FileSystem& files = engine::Files();
  if (!files.Exists(dataPath)) return;
  // The backup goes first: were it left behind alone, the next load would bring the old save back.
  for (const std::string& path : {BackupPath(), CheckPath(), dataPath}) {
    if (const int error = files.Remove(path)) {
      engine::Log::Error("Save not reset: " + path + " could not be deleted (" + ErrorText(error) + ")");
      return;
    }
  }
  dataSave = DataSave{};
  LoadData();
}

}  // namespace sparkroll
