#include "src/data/SaveSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"
#include "src/data/SaveCodec.h"

namespace sparkroll {
namespace {

std::string& DataDirectory() {
  static std::string directory;
  return directory;
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

engine::Result<DataSave> ReadSave(const std::string& path) {
  const engine::Result<std::vector<uint8_t>> bytes = engine::ReadFile(path, kMaxSaveDocumentBytes);
  if (!bytes) return engine::Error{bytes.error()};
  return DecodeSaveDocument(*bytes, path);
}

}  // namespace

void SaveSystem::SetDataDirectory(std::string directory) {
  DataDirectory() = std::move(directory);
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
  engine::FileSystem& files = engine::Files();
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
  engine::Result<DataSave> loaded = ReadSave(dataPath);
  if (loaded) {
    TakeLoadedRecord(std::move(*loaded));
    return;
  }
  engine::MoveAside(dataPath, "Save file", loaded.error());
  RecoverFromBackup();
}

void SaveSystem::TakeLoadedRecord(DataSave loaded) {
  dataSave = std::move(loaded);
  if (dataSave.version != version) FixSaveForVersion(version, dataSave.version);
}

// Either way a readable save is written at once, so the next start is not taken for a new player.
void SaveSystem::RecoverFromBackup() {
  const std::string backup = BackupPath();
  if (engine::Files().Exists(backup)) {
    engine::Result<DataSave> loaded = ReadSave(backup);
    if (loaded) {
      engine::Log::Warning("Save restored from its backup " + backup);
      TakeLoadedRecord(std::move(*loaded));
      SaveData();
      return;
    }
    engine::MoveAside(backup, "Save file", loaded.error());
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
  engine::FileSystem& files = engine::Files();
  const std::string temp = TempPath();
  const std::string backup = BackupPath();
  const auto fail = [&](const std::string& why, const std::string& outcome) {
    files.Remove(temp);
    engine::Log::Error("Save not written to " + dataPath + ": " + why + "; " + outcome);
    return false;
  };
  const auto step_failed = [](const std::string& step, int error) {
    return step + " failed (" + ErrorText(error) + ")";
  };
  const std::string kept = "the previous save is unchanged";

  if (const engine::Status written = engine::WriteFlushedFile(temp, document); !written)
    return fail(written.error(), kept);

  const bool had_save = files.Exists(dataPath);
  if (had_save) {
    if (const int rename_error = files.Rename(dataPath, backup))
      return fail(step_failed("keeping the backup " + backup, rename_error), kept);
  }
  if (const int rename_error = files.Rename(temp, dataPath)) {
    // Put the previous save back where the next load looks first.
    const bool restored = !had_save || files.Rename(backup, dataPath) == 0;
    return fail(step_failed("renaming " + temp, rename_error),
                restored ? kept : "the previous save is in " + backup + ", where the next load finds it");
  }
  engine::FlushDirectoryOf(dataPath);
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
  engine::FileSystem& files = engine::Files();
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
