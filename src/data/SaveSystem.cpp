#include "src/data/SaveSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "src/data/SaveCodec.h"

namespace sparkroll {
namespace {

std::string& DataDirectory() {
  static std::string directory;
  return directory;
}

SaveFileSystem*& InjectedFileSystem() {
  static SaveFileSystem* file_system = nullptr;
  return file_system;
}

SaveFileSystem& Files() {
  static PosixSaveFileSystem real;
  SaveFileSystem* injected = InjectedFileSystem();
  return injected ? *injected : real;
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

std::optional<DataSave> ReadSave(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (const int error = Files().ReadFile(path, kMaxSaveDocumentBytes, bytes)) {
    engine::Log::Warning("Save file " + path + " cannot be read: " + ErrorText(error));
    return std::nullopt;
  }
  return DecodeSaveDocument(bytes, path);
}

}  // namespace

void SaveSystem::SetDataDirectory(std::string directory) {
  DataDirectory() = std::move(directory);
}

void SaveSystem::SetFileSystem(SaveFileSystem* file_system) {
  InjectedFileSystem() = file_system;
}

std::string SaveSystem::BackupPath() {
  return dataPath + ".bak";
}

std::string SaveSystem::TempPath() {
  return dataPath + ".tmp";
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
  SaveFileSystem& files = Files();
  if (!files.Exists(dataPath)) {
    if (!files.Exists(BackupPath())) {
      isFirstStart = true;
      SetDefauldData();
      SaveData();
      return;
    }
    isFirstStart = false;
    engine::Log::Warning("Save file " + dataPath +
                         " is missing beside its backup: an earlier save was cut off");
    RecoverFromBackup();
    return;
  }
  isFirstStart = false;
  if (std::optional<DataSave> loaded = ReadSave(dataPath)) {
    TakeLoadedRecord(std::move(*loaded));
    return;
  }
  MoveAside(files, dataPath, "save file");
  RecoverFromBackup();
}

void SaveSystem::TakeLoadedRecord(DataSave loaded) {
  dataSave = std::move(loaded);
  if (dataSave.version != version) FixSaveForVersion(version, dataSave.version);
}

// Either way a readable save is written at once, so the next start is not taken for a new player.
void SaveSystem::RecoverFromBackup() {
  const std::string backup = BackupPath();
  if (Files().Exists(backup)) {
    if (std::optional<DataSave> loaded = ReadSave(backup)) {
      engine::Log::Warning("Save restored from its backup " + backup);
      TakeLoadedRecord(std::move(*loaded));
      SaveData();
      return;
    }
    MoveAside(Files(), backup, "save file");
  }
  engine::Log::Warning("No readable save at " + dataPath + "; going on with a fresh record");
  dataSave = DataSave{};
  SaveData();
}

void SaveSystem::FixSaveForVersion(int32_t target_version, [[maybe_unused]] int32_t previous_version) {
  // Finished levels of an older format are not carried over; everything else is.
  if (target_version == 2) dataSave.levelsFinished = LevelStarsMap{};
}

bool SaveSystem::SaveData() {
  SetDefauldData();
  const std::vector<uint8_t> document = EncodeSaveDocument(dataSave);
  SaveFileSystem& files = Files();
  const std::string temp = TempPath();
  const std::string backup = BackupPath();
  const auto fail = [&](const std::string& step, int error, const std::string& outcome) {
    files.Remove(temp);
    engine::Log::Error("Save not written to " + dataPath + ": " + step + " failed (" + ErrorText(error) +
                       "); " + outcome);
    return false;
  };
  const std::string kept = "the previous save is unchanged";

  std::string step;
  if (const int error = WriteFlushedFile(files, temp, document, step)) return fail(step, error, kept);

  const bool had_save = files.Exists(dataPath);
  if (had_save) {
    if (const int rename_error = files.Rename(dataPath, backup))
      return fail("keeping the backup " + backup, rename_error, kept);
  }
  if (const int rename_error = files.Rename(temp, dataPath)) {
    // Put the previous save back where the next load looks first.
    const bool restored = !had_save || files.Rename(backup, dataPath) == 0;
    return fail("renaming " + temp, rename_error,
                restored ? kept : "the previous save is in " + backup + ", where the next load finds it");
  }
  if (const int sync_error = files.SyncDirectory(DirectoryOf(dataPath)))
    engine::Log::Warning("Save written to " + dataPath + " but its directory was not flushed (" +
                         ErrorText(sync_error) + "); a power loss now may undo it");
  return true;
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
  SaveFileSystem& files = Files();
  if (!files.Exists(dataPath)) return;
  // The backup goes first: were it left behind alone, the next load would bring the old save back.
  for (const std::string& path : {BackupPath(), TempPath(), dataPath}) {
    if (const int error = files.Remove(path)) {
      engine::Log::Error("Save not reset: " + path + " could not be deleted (" + ErrorText(error) + ")");
      return;
    }
  }
  dataSave = DataSave{};
  LoadData();
}

}  // namespace sparkroll
