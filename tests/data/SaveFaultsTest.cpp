// Saves that are interrupted or fail, and save files that cannot be read: nothing the player did is
// lost beyond the save in flight, and the game always goes on.
#include <random>
#include <string>
#include <vector>

#include "tests/data/SaveTestSupport.h"

namespace sparkroll::test {
namespace {

// Adds a pair of records to the save fixture, an old one already on disk and a newer one to be
// saved, so a test can tell which of the two a later start loaded.
class SaveFaults : public SaveTest {
 protected:
  // A player with some progress, saved; the file exists before the save under test.
  DataSave SaveOldRecord() {
    SaveSystem::dataSave.sparks = 11;
    SaveSystem::dataSave.lastWinLevelCode = "Level_01_07_pre1";
    SaveSystem::dataSave.levelsFinished = Levels({{"Level_01_01", 3}, {"Level_01_07_pre1", 2}});
    EXPECT_TRUE(SaveSystem::SaveData());
    // Copied after saving, so anything the save changes in the record is part of later
    // comparisons.
    return SaveSystem::dataSave;
  }
  // The record of the save under test: its document is shorter than the old one.
  static DataSave NewRecord(const DataSave& old) {
    // Needs a record whose finished levels are set, as the optional is dereferenced below;
    // SaveOldRecord provides one.
    DataSave next = old;
    next.sparks = 19;
    next.lastWinLevelCode = "Level_01_08";
    next.levelsFinished->Set("Level_01_08", 1);
    return next;
  }
};

TEST_F(SaveFaults, KilledAfterAnyStepTheNextLoadGetsTheOldOrTheNewRecord) {
  // The full order of a save. The new data and its check file are both written and flushed under
  // temporary names before anything existing is replaced; then the check file is renamed, the old
  // save becomes the backup, and the new save takes its place.
  const std::vector<std::string> steps = {
      "create filesdata.vqx.tmp",
      "write",
      "sync",
      "close",
      "create filesdata.vqx.sum.tmp",
      "write",
      "sync",
      "close",
      "rename filesdata.vqx.sum.tmp filesdata.vqx.sum",
      "rename filesdata.vqx filesdata.vqx.bak",
      "rename filesdata.vqx.tmp filesdata.vqx",
      "sync-dir",
  };
  // The one-based number of the rename that puts the new save in place. After 10 steps the save's
  // own name is vacant and the old record must come from the backup; after 11 the new record
  // counts.
  const int kNewFileInPlace = 11;
  // Runs 13 rounds, from a kill before the first step to a save that completes all 12.
  for (int done = 0; done <= static_cast<int>(steps.size()); ++done) {
    SCOPED_TRACE("killed after step " + std::to_string(done));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    SaveSystem::dataSave = DataSave{};
    const DataSave old_record = SaveOldRecord();
    const DataSave new_record = NewRecord(old_record);

    FaultFileSystem killed;
    killed.stop_after = done;
    // Installed only now, so the old record was written in full by the normal file system.
    engine::SetFileSystem(&killed);
    SaveSystem::dataSave = new_record;
    // The result is ignored, since a killed process would never see it.
    SaveSystem::SaveData();
    engine::SetFileSystem(nullptr);
    // Comparing with the exact prefix also pins the order of the steps, not just their number.
    EXPECT_EQ(killed.trace, std::vector<std::string>(steps.begin(), steps.begin() + done));

    Restart();
    // Holds even when only the backup is left: a player with a backup is not a new player.
    EXPECT_FALSE(SaveSystem::isFirstStart);
    EXPECT_EQ(SaveSystem::dataSave, done < kNewFileInPlace ? old_record : new_record);

    // What the kill left behind does not get in the way of later saves.
    SaveSystem::dataSave.sparks = 99;
    ASSERT_TRUE(SaveSystem::SaveData());
    const DataSave latest = SaveSystem::dataSave;
    Restart();
    EXPECT_EQ(SaveSystem::dataSave, latest);
  }
}

// The step counts from one in the order listed in the test above; the error is the errno value
// that step reports.
struct FailCase {
  const char* label;
  int step;
  int error;
};

TEST_F(SaveFaults, AFailedStepLeavesTheOldFileAndTheNextSaveTriesAgain) {
  // Step 12, the directory flush, is absent because a save survives its failure; it has a test of
  // its own.
  const std::vector<FailCase> cases = {
      {"temporary file not created", 1, EACCES},
      {"write fails", 2, ENOSPC},
      {"flush fails", 3, EIO},
      {"close fails", 4, EIO},
      {"check file not created", 5, ENOSPC},
      {"check file not flushed", 7, EIO},
      {"check file not renamed", 9, EACCES},
      {"backup rename fails", 10, EXDEV},
      {"rename over the save fails", 11, EACCES},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    const DataSave old_record = SaveOldRecord();
    const Bytes old_file = ReadBytes(SavePath());
    const DataSave new_record = NewRecord(old_record);

    FaultFileSystem failing;
    failing.fail_step = c.step;
    failing.fail_error = c.error;
    engine::SetFileSystem(&failing);
    SaveSystem::dataSave = new_record;
    const size_t lines_before = LogLineCount();
    EXPECT_FALSE(SaveSystem::SaveData());
    // Restarts the count so that the second save fails at the same step as the first.
    failing.steps = 0;
    EXPECT_FALSE(SaveSystem::SaveData()) << "a win saves twice: the same failure is said once";
    engine::SetFileSystem(nullptr);

    // In the last case the old save has already been renamed to the backup when step 11 fails, so
    // the save has to put it back to pass this check.
    EXPECT_EQ(ReadBytes(SavePath()), old_file);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    const std::vector<std::string> lines = engine::Log::Lines();
    // Two failed saves add one line between them, which must name the save file and the system's
    // error text.
    ASSERT_EQ(lines.size(), lines_before + 1);
    EXPECT_NE(lines.back().find(SavePath()), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find(std::generic_category().message(c.error)), std::string::npos) << lines.back();
    // The failure leaves the new record in memory, and the save below writes it without it being
    // set again.
    EXPECT_EQ(SaveSystem::dataSave, new_record);

    ASSERT_TRUE(SaveSystem::SaveData());
    Restart();
    EXPECT_EQ(SaveSystem::dataSave, new_record);
  }
}

TEST_F(SaveFaults, AnUnflushedDirectoryIsReportedButTheSaveStands) {
  const DataSave old_record = SaveOldRecord();
  FaultFileSystem failing;
  // Step 12 comes after the new save is in place, so the save counts as successful and only the
  // missing flush is logged.
  failing.fail_step = 12;
  engine::SetFileSystem(&failing);
  SaveSystem::dataSave = NewRecord(old_record);
  EXPECT_TRUE(SaveSystem::SaveData());
  engine::SetFileSystem(nullptr);
  EXPECT_TRUE(engine::Log::Contains("directory was not flushed"));
  // The backup holds the record from before this save, byte for byte.
  EXPECT_EQ(ReadBytes(SaveSystem::BackupPath()), ExpectedSaveBytes(old_record));
  Restart();
  EXPECT_EQ(SaveSystem::dataSave, NewRecord(old_record));
}

// Runs a start-up over an unreadable save and checks that it was moved aside to `moved_to` with its
// bytes intact, reported, and that the game goes on (not as a new player) with `expected`.
void ExpectRecovered(const std::string& moved_to, const Bytes& bad_bytes, const DataSave& expected) {
  EXPECT_FALSE(SaveSystem::isFirstStart);
  EXPECT_EQ(SaveSystem::dataSave, expected);
  EXPECT_EQ(ReadBytes(moved_to), bad_bytes);
  EXPECT_TRUE(engine::Log::Contains(SaveSystem::dataPath));
  EXPECT_TRUE(engine::Log::Contains("moved aside to " + moved_to));
  // A readable save is in place at once, so the next start neither recovers again nor counts as new.
  engine::Log::Clear();
  // Cleared so that the record compared below can only come from the file.
  SaveSystem::dataSave = DataSave{};
  SaveSystem::LoadData();
  EXPECT_FALSE(SaveSystem::isFirstStart);
  EXPECT_EQ(SaveSystem::dataSave, expected);
  EXPECT_FALSE(engine::Log::Contains("moved aside"));
}

TEST_F(SaveFaults, ASaveCutShortAtAnyLengthFallsBackToTheBackupOrAFreshRecord) {
  // The backup and the full record differ in sparks and levels, so the result shows which source
  // was used.
  DataSave backup_record = Stamped(DataSave{});
  backup_record.sparks = 3;
  backup_record.levelsFinished = Levels({{"Level_01_01", 1}});
  DataSave full = backup_record;
  full.sparks = 8;
  full.tokenFirebase = "token";
  full.lastWinLevelCode = "Level_01_02";
  full.levelsFinished->Set("Level_01_02", 2);
  const Bytes file = ExpectedSaveBytes(full);

  // Tries each proper prefix. Length 0 is an existing but empty file, which counts as damaged and
  // not as a first start.
  for (size_t length = 0; length < file.size(); ++length) {
    for (const bool with_backup : {true, false}) {
      SCOPED_TRACE("cut to " + std::to_string(length) +
                   (with_backup ? " bytes, backup" : " bytes, no backup"));
      std::filesystem::remove_all(root_);
      std::filesystem::create_directories(root_);
      engine::Log::Clear();
      const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
      WriteBytes(SavePath(), cut);
      if (with_backup) WriteBytes(SaveSystem::BackupPath(), ExpectedSaveBytes(backup_record));
      Restart();
      // Each round begins with an empty directory, so the moved-aside name is .bad1 throughout.
      ExpectRecovered(SavePath() + ".bad1", cut, with_backup ? backup_record : Stamped(DataSave{}));
    }
  }
}

TEST_F(SaveFaults, GarbageIsMovedAsideWithoutReplacingEarlierMovedAsideFiles) {
  // The fixed seed makes the noise the same on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  Bytes noise(300);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  Bytes valid = ExpectedSaveBytes(Stamped(DataSave{}));
  Bytes unknown_type = valid;
  // Bytes 0 to 3 hold the document's length, so byte 4 is the type of its first element.
  unknown_type[4] = 0x1F;  // no such element type
  Bytes long_string = BsonBytes().String("lastWinLevelCode", "Level_01_01").Build();
  // Offset 22 is 4 length bytes, 1 type byte and 17 for the name with its closing zero. It is the
  // low byte of the string's length, which was 12 for 11 characters and their zero.
  long_string[22] = 200;  // the string claims more bytes than the document holds
  Bytes long_inner = valid;
  // Element start 80, plus 1 type byte, plus 15 name bytes including the zero, gives offset 96,
  // the low byte of the inner length. A change in the size of earlier fields moves the 80.
  long_inner[80 + 1 + 15] = 0x40;  // the embedded document claims 64 bytes
  Bytes no_terminator = valid;
  no_terminator.back() = 0x01;
  const std::string text = "{\"version\": 2, \"sparks\": 100}";

  // The order fixes the file names, as the second case must end up in .bad2. The header FF FF FF
  // 7F reads as 2147483647, the largest signed 32-bit length.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"random bytes", noise},
      {"text", Bytes(text.begin(), text.end())},
      {"unknown element type", unknown_type},
      {"string longer than its document", long_string},
      {"embedded document longer than its parent", long_inner},
      {"no final zero byte", no_terminator},
      {"length header beyond the limit", Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0x00}},
      {"empty", Bytes{}},
  };
  // All in one directory: every bad file gets a name of its own.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    engine::Log::Clear();
    WriteBytes(SavePath(), cases[i].second);
    // A backup left from an earlier round would be restored instead of the fresh record expected
    // here.
    std::filesystem::remove(SaveSystem::BackupPath());
    Restart();
    ExpectRecovered(SavePath() + ".bad" + std::to_string(i + 1), cases[i].second, Stamped(DataSave{}));
  }
  // Checked again after the last round, because only then is it certain that no later file
  // replaced an earlier one.
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(ReadBytes(SavePath() + ".bad" + std::to_string(i + 1)), cases[i].second) << cases[i].first;
}

TEST_F(SaveFaults, AnUnreadableBackupIsMovedAsideToo) {
  // Three bytes are too few even for the length header, while the backup's first four bytes claim
  // far more than its six. With both unreadable, a fresh record is the only way on.
  WriteBytes(SavePath(), Bytes{1, 2, 3});
  WriteBytes(SaveSystem::BackupPath(), Bytes{4, 5, 6, 7, 8, 9});
  Restart();
  EXPECT_EQ(ReadBytes(SaveSystem::BackupPath() + ".bad1"), (Bytes{4, 5, 6, 7, 8, 9}));
  ExpectRecovered(SavePath() + ".bad1", Bytes{1, 2, 3}, Stamped(DataSave{}));
}

TEST_F(SaveFaults, ADirectoryInPlaceOfTheSaveIsMovedAside) {
  // Makes the save path itself a directory, and one with content, so the test can see that it is
  // moved whole.
  std::filesystem::create_directories(SavePath() + "/inner");
  Restart();
  EXPECT_FALSE(SaveSystem::isFirstStart);
  EXPECT_EQ(SaveSystem::dataSave, Stamped(DataSave{}));
  EXPECT_TRUE(std::filesystem::is_directory(SavePath() + ".bad1/inner"));
  EXPECT_TRUE(engine::Log::Contains("Save file " + SavePath() + " cannot be read"));
  EXPECT_TRUE(std::filesystem::is_regular_file(SavePath()));
  // The second start finds the regular file written by the first and must not treat the player as
  // new.
  Restart();
  EXPECT_FALSE(SaveSystem::isFirstStart);
}

}  // namespace
}  // namespace sparkroll::test
