// Save files turned against the player: planted links, pipes, read errors, flipped bits, cuts and
// values out of range. For each: no crash, no hang, no file touched but the game's own, a clear line,
// and the progress kept or recoverable (the damaged file kept aside).
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "src/data/SaveCheck.h"
#include "src/data/SaveCodec.h"
#include "support/Deadline.h"
#include "tests/data/SaveTestSupport.h"

namespace sparkroll::test {
namespace {

namespace fs = std::filesystem;

using testing_support::WithinSeconds;

// Puts damaged, misplaced or unreadable entries where the save, its backup and its check belong,
// then restarts and looks at the loaded record, the log and the bytes on disk. Most tests first
// save two distinct records through the game, so that the result tells which generation was
// loaded. Others write the files directly, or install a file system double that fails or stops
// partway; the double must be in place only while the game runs and be taken out again before the
// next normal start.
DataSave Progress(int32_t sparks, int levels) {
  DataSave save = Stamped(DataSave{});
  save.sparks = sparks;
  save.lastWinLevelCode = "Level_01_0" + std::to_string(levels);
  save.tokenFirebase = "token-abc";
  save.levelsFinished = LevelStarsMap{};
  // The codes run on without repeating: i = 7 gives Level_01_07, i = 8 gives Level_02_00 and i =
  // 17 gives Level_03_01. The stars cycle through 2, 3 and 1, so neighbouring entries differ.
  for (int i = 1; i <= levels; ++i)
    save.levelsFinished->Set("Level_0" + std::to_string(1 + i / 8) + "_0" + std::to_string(i % 8), 1 + i % 3);
  return save;
}

class SaveHostileFiles : public SaveTest {
 protected:
  void SetUp() override {
    // The base fixture creates root_, which the paths below are built from, so it has to run
    // first.
    SaveTest::SetUp();
    fs::create_directories(root_ + "/elsewhere");
    // A valid save with its own spark count: if a planted link were followed on loading, 999
    // sparks would show up in the record.
    WriteBytes(Victim(), ExpectedSaveBytes(Progress(999, 2)));
  }
  std::string Victim() const { return root_ + "/elsewhere/victim"; }

  // Two real generations written by the game: the backup holds `older`, the save `current`.
  void SaveTwoGenerations(const DataSave& older, const DataSave& current) {
    SaveSystem::dataSave = older;
    ASSERT_TRUE(SaveSystem::SaveData());
    // The second save pushes the first into the backup. The two records must differ, since saving
    // an unchanged record writes nothing and would leave no backup.
    SaveSystem::dataSave = current;
    ASSERT_TRUE(SaveSystem::SaveData());
  }
  void ExpectVictimUntouched() const {
    // The bytes alone would not show that the file had been replaced by a link to equal content,
    // so the entry itself is looked at too.
    EXPECT_FALSE(fs::is_symlink(Victim()));
    EXPECT_EQ(ReadBytes(Victim()), ExpectedSaveBytes(Progress(999, 2))) << "a file of someone else changed";
  }
  // Every entry beside the data folder is the game's own: the save, its backup, its check, and files
  // moved aside; nothing temporary is left.
  void ExpectOnlyTheGamesFiles() const {
    for (const auto& entry : fs::directory_iterator(root_)) {
      const std::string name = entry.path().filename();
      if (name == "elsewhere") continue;
      // With start position 0, rfind can match only at the beginning, which makes this a prefix
      // test.
      EXPECT_EQ(name.rfind("filesdata.vqx", 0), 0u) << name;
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
  }
};

TEST_F(SaveHostileFiles, PlantedLinksPipesAndDirectoriesNeverHangTouchAnotherFileOrLoseProgress) {
  const DataSave older = Progress(10, 3);
  const DataSave current = Progress(20, 4);
  const auto link = [](const std::string& at, const std::string& to) {
    // create_symlink fails when the name is taken, so the file the game wrote there has to go
    // first.
    fs::remove(at);
    fs::create_symlink(to, at);
  };
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here;
  // this is what the time limits around the loads and saves would catch.
  const auto pipe = [](const std::string& at) {
    fs::remove(at);
    ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
  };
  const std::string save = SavePath();
  struct Case {
    const char* label;
    std::function<void()> plant;
    const char* line;        // what the load says; nullptr: nothing
    bool loads_current;      // else the backup's progress
    bool first_moved_aside;  // the entry at the save's path is kept as "<save>.bad1"
  };
  // Only trouble at the save's own path costs a generation and moves an entry aside. A bad backup
  // goes unmentioned while the save is good, and a bad check earns a log line but still lets the
  // current save load.
  const Case cases[] = {
      {"links at the temporary names of earlier versions",
       [&] {
         link(save + ".tmp", Victim());
         link(save + ".sum.tmp", Victim());
       },
       nullptr, true, false},
      {"the save is a link to another file", [&] { link(save, Victim()); }, "it is a symbolic link", false,
       true},
      {"the save is a pipe", [&] { pipe(save); }, "it is a pipe", false, true},
      {"the backup is a pipe", [&] { pipe(SaveSystem::BackupPath()); }, nullptr, true, false},
      {"the check is a pipe", [&] { pipe(SaveSystem::CheckPath()); }, "Save check", true, false},
      {"the save is a directory",
       [&] {
         // A directory cannot be created over a regular file. The inner directory makes it
         // non-empty, so a plain remove or a rename of a file onto it would fail.
         fs::remove(save);
         fs::create_directories(save + "/inner");
       },
       "it is a directory", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& entry : fs::directory_iterator(root_))
      if (entry.path().filename() != "elsewhere") fs::remove_all(entry.path());
    SaveTwoGenerations(older, current);
    c.plant();
    // Cleared after the two saves and the planting, so that the lines checked below come from the
    // load alone.
    engine::Log::Clear();

    WithinSeconds(10, [] { Restart(); });
    EXPECT_FALSE(SaveSystem::isFirstStart);
    EXPECT_EQ(SaveSystem::dataSave, c.loads_current ? current : older);
    if (c.line) {
      EXPECT_TRUE(engine::Log::Contains(c.line)) << c.line;
    } else {
      // The message is evaluated only when the expectation fails, that is, when there is a line,
      // so front() is not called on an empty list.
      EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines().front();
    }
    // symlink_status looks at the entry itself, so a link that was moved aside counts as present
    // whatever its target is.
    EXPECT_EQ(fs::exists(fs::symlink_status(SavePath() + ".bad1")), c.first_moved_aside);

    // The game saves on and reads its own progress back; nothing outside was written through.
    SaveSystem::dataSave.sparks = 77;
    // 77 matches neither generation, so the save below has a changed record to write. The copy is
    // taken first to compare with what the restart reads back.
    const DataSave latest = SaveSystem::dataSave;
    WithinSeconds(10, [] { ASSERT_TRUE(SaveSystem::SaveData()); });
    ExpectVictimUntouched();
    // Without symlink_status, a link left at the save's path would pass as the regular file it
    // points to.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
    WithinSeconds(10, [] { Restart(); });
    EXPECT_EQ(SaveSystem::dataSave, latest);
    for (const auto& entry : fs::directory_iterator(root_))
      if (entry.path().filename().string().find(".tmp") != std::string::npos)
        fs::remove(entry.path());  // the planted links of the first case; the game never made them
    ExpectOnlyTheGamesFiles();
  }
}

TEST_F(SaveHostileFiles, AReadErrorLeavesEveryFileAsItIsAndPlaysOnFromTheBackup) {
  const DataSave older = Progress(10, 3);
  const DataSave current = Progress(20, 4);
  for (const int error : {EIO, EACCES}) {
    SCOPED_TRACE(std::generic_category().message(error));
    SaveTwoGenerations(older, current);
    // Taken before the fault is installed, to prove afterwards that no file changed.
    const Bytes save = ReadBytes(SavePath()), backup = ReadBytes(SaveSystem::BackupPath()),
                check = ReadBytes(SaveSystem::CheckPath());
    FaultFileSystem failing;
    // Only the save itself refuses to be read; the backup stays readable, which is why the older
    // record can load.
    failing.unreadable = {fs::path(SavePath()).filename()};
    failing.read_error = error;
    engine::SetFileSystem(&failing);
    engine::Log::Clear();
    Restart();
    EXPECT_FALSE(SaveSystem::isFirstStart);
    EXPECT_EQ(SaveSystem::dataSave, older) << "the backup, in memory only";
    EXPECT_EQ(SaveSystem::Trouble(), SaveTrouble::kNotRead);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains(std::generic_category().message(error)));
    EXPECT_TRUE(engine::Log::Contains("left untouched"));
    // This normally saves at once. Here the good save may still be on disk behind the read error,
    // so both this and the explicit save must leave it alone.
    SaveSystem::LevelSetFinished("Level_02_01", 3);
    EXPECT_FALSE(SaveSystem::SaveData());
    EXPECT_EQ(failing.steps, 0) << "nothing was written, moved or removed";
    EXPECT_EQ(engine::Log::Lines().size(), 1u) << "said once";
    // The engine holds a pointer to a double that is local to this round, so it is taken out
    // before the double is destroyed; the restart below also needs the real file system.
    engine::SetFileSystem(nullptr);
    EXPECT_EQ(ReadBytes(SavePath()), save);
    EXPECT_EQ(ReadBytes(SaveSystem::BackupPath()), backup);
    EXPECT_EQ(ReadBytes(SaveSystem::CheckPath()), check);
    Restart();
    // The finished level set during the fault existed only in memory and is gone, while the newer
    // save is back because nothing replaced it.
    EXPECT_EQ(SaveSystem::dataSave, current) << "the next run reads it again";
    EXPECT_EQ(SaveSystem::Trouble(), SaveTrouble::kNone);
  }
}

TEST_F(SaveHostileFiles, AFlippedBitOrACutIsCaughtByTheCheckAndTheOlderGenerationTakesOver) {
  const DataSave older = Progress(10, 16);
  const DataSave current = Progress(20, 17);
  SaveTwoGenerations(older, current);
  const Bytes good = ReadBytes(SavePath());
  const Bytes backup = ReadBytes(SaveSystem::BackupPath());
  const Bytes check = ReadBytes(SaveSystem::CheckPath());
  std::vector<std::pair<std::string, Bytes>> damaged;
  for (size_t i = 0; i < good.size(); ++i) {
    Bytes flipped = good;
    // Many flips still leave a well-formed document that parsing cannot refuse. Byte 43 is the low
    // byte of sparks, and flipping bit 43 % 8 = 3 turns 20 into 28; only the check can tell.
    flipped[i] ^= static_cast<uint8_t>(1u << (i % 8));
    damaged.emplace_back("bit " + std::to_string(i % 8) + " of byte " + std::to_string(i), flipped);
  }
  // The cuts range from an empty file to 441 of the 442 bytes, where just the closing zero is
  // missing.
  for (size_t length = 0; length < good.size(); length += 7)
    damaged.emplace_back("cut to " + std::to_string(length), Bytes(good.begin(), good.begin() + length));
  for (const auto& [label, bytes] : damaged) {
    SCOPED_TRACE(label);
    // Aside files of the round before are removed so that this round's damaged file gets the name
    // ending in .bad1 again.
    for (const auto& entry : fs::directory_iterator(root_))
      if (entry.path().filename().string().find(".bad") != std::string::npos) fs::remove_all(entry.path());
    WriteBytes(SavePath(), bytes);
    // The recovery of the round before may have changed what lies on disk, so all three files are
    // put back and each round starts from the same two generations.
    WriteBytes(SaveSystem::BackupPath(), backup);
    WriteBytes(SaveSystem::CheckPath(), check);
    engine::Log::Clear();
    Restart();
    EXPECT_EQ(SaveSystem::dataSave, older);
    EXPECT_EQ(ReadBytes(SavePath() + ".bad1"), bytes) << "the damaged file is kept";
    EXPECT_LE(engine::Log::Lines().size(), 2u);
    EXPECT_TRUE(engine::Log::Contains("moved aside to " + SavePath() + ".bad1"));
    EXPECT_EQ(ReadBytes(SaveSystem::BackupPath()), backup) << "the older generation is never written over";
  }
}

TEST_F(SaveHostileFiles, ASaveWithoutACheckIsReadAsBeforeAndACheckMatchingNothingIsSaidOnce) {
  const DataSave older = Progress(10, 3);
  const DataSave current = Progress(20, 4);
  SaveTwoGenerations(older, current);
  // A missing check is normal and stays silent, unlike a check that is present but does not fit or
  // cannot be decoded; those are tested further down.
  fs::remove(SaveSystem::CheckPath());  // a save written before the check existed
  engine::Log::Clear();
  Restart();
  EXPECT_EQ(SaveSystem::dataSave, current);
  EXPECT_TRUE(engine::Log::Lines().empty());
  ASSERT_TRUE(SaveSystem::SaveData()) << "the same record: only the check is written";
  EXPECT_EQ(ReadBytes(SaveSystem::BackupPath()), ExpectedSaveBytes(older))
      << "the backup stays a generation older";
  // The check lists the save's fingerprint first and the backup's second, so both generations can
  // be recognised.
  EXPECT_EQ(DecodeSaveCheck(ReadBytes(SaveSystem::CheckPath())).value(),
            (std::vector<SaveFingerprint>{FingerprintOf(ExpectedSaveBytes(current)),
                                          FingerprintOf(ExpectedSaveBytes(older))}));

  // This check is well formed, but its single fingerprint belongs to neither file. The save still
  // parses, so it is loaded and the mismatch is only logged.
  WriteBytes(SaveSystem::CheckPath(), EncodeSaveCheck({{0x12345678, 99}}));
  engine::Log::Clear();
  Restart();
  EXPECT_EQ(SaveSystem::dataSave, current) << "read as it is";
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("matches neither its check file"));

  // A check that cannot be decoded says nothing about the save, so it must not cost the player the
  // current generation.
  for (const std::string& broken : {std::string("crc32 zz\n"), std::string(300, 'x'), std::string()}) {
    WriteBytes(SaveSystem::CheckPath(), Bytes(broken.begin(), broken.end()));
    engine::Log::Clear();
    Restart();
    EXPECT_EQ(SaveSystem::dataSave, current);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("the save is read without it"));
  }
}

TEST_F(SaveHostileFiles, EachSaveKeepsTheBackupOneRealGenerationOlder) {
  const DataSave first = Progress(1, 1);
  SaveSystem::dataSave = first;
  ASSERT_TRUE(SaveSystem::SaveData());
  ASSERT_TRUE(SaveSystem::SaveData());
  EXPECT_FALSE(fs::exists(SaveSystem::BackupPath())) << "saving the same record writes nothing";
  // A win saves twice with the same record.
  SaveSystem::dataSave.sparks = 9;
  SaveSystem::LevelSetFinished("Level_01_02", 2);
  // LevelSetFinished has saved this record already. If the repeat moved files again, the backup
  // would become a copy of the save and the older generation would be lost.
  ASSERT_TRUE(SaveSystem::SaveData());
  EXPECT_EQ(ReadBytes(SaveSystem::BackupPath()), ExpectedSaveBytes(first));
  // Copied before the next level is set, since this is the record the next save must push into the
  // backup.
  const DataSave second = SaveSystem::dataSave;
  SaveSystem::LevelSetFinished("Level_01_03", 3);
  ASSERT_TRUE(SaveSystem::SaveData());
  EXPECT_EQ(ReadBytes(SaveSystem::BackupPath()), ExpectedSaveBytes(second));
}

TEST_F(SaveHostileFiles, ANumberOfANeighbouringTypeIsTakenWhenItFitsAndKeptAsideWhenItDoesNot) {
  const DataSave backup = Progress(3, 1);
  struct Case {
    const char* label;
    BsonBytes file;
    std::optional<int32_t> sparks;  // none: the file is moved aside and the backup loads
  };
  // 2147483647 is the largest 32-bit value, so the int64 one above it is refused. 1LL << 40 has 32
  // zero low bits: cutting it down instead of refusing it would quietly give 0 stars.
  const Case cases[] = {
      {"int64 in range", BsonBytes().Int32("version", 2).Int64("sparks", 2147483647), 2147483647},
      {"negative int64 in range", BsonBytes().Int32("version", 2).Int64("sparks", -5), -5},
      {"whole double", BsonBytes().Int32("version", 2).Double("sparks", 40.0), 40},
      {"int64 too large", BsonBytes().Int32("version", 2).Int64("sparks", 2147483648), std::nullopt},
      {"double with a fraction", BsonBytes().Int32("version", 2).Double("sparks", 7.5), std::nullopt},
      {"double out of range", BsonBytes().Int32("version", 2).Double("sparks", 1e12), std::nullopt},
      {"int64 stars",
       BsonBytes()
           .Int32("version", 2)
           .Document("levelsFinished", BsonBytes().Int64("Level_01_01", 1LL << 40)),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // This also clears any check file a recovery left behind, so each hand-written file is judged
    // by its numbers and not by a fingerprint.
    for (const auto& entry : fs::directory_iterator(root_)) fs::remove_all(entry.path());
    WriteBytes(SaveSystem::BackupPath(), ExpectedSaveBytes(backup));
    WriteBytes(SavePath(), c.file.Build());
    engine::Log::Clear();
    Restart();
    if (c.sparks) {
      EXPECT_EQ(SaveSystem::dataSave.sparks, *c.sparks);
      // A number that fits is no damage, so nothing is logged.
      EXPECT_TRUE(engine::Log::Lines().empty());
    } else {
      EXPECT_EQ(SaveSystem::dataSave, backup);
      EXPECT_EQ(ReadBytes(SavePath() + ".bad1"), c.file.Build()) << "kept aside";
      EXPECT_TRUE(engine::Log::Contains("no 32-bit integer"));
    }
  }
}

TEST_F(SaveHostileFiles, ARecordTooLargeToReadBackIsNeverWritten) {
  SaveSystem::dataSave = Progress(5, 2);
  ASSERT_TRUE(SaveSystem::SaveData());
  const Bytes kept = ReadBytes(SavePath());
  // The token alone fills the limit, so with the other elements around it the document is sure to
  // exceed it.
  SaveSystem::dataSave.tokenFirebase = std::string(kMaxSaveDocumentBytes, 't');
  engine::Log::Clear();
  EXPECT_FALSE(SaveSystem::SaveData());
  EXPECT_FALSE(SaveSystem::SaveData());
  ASSERT_EQ(engine::Log::Lines().size(), 1u) << "said once";
  EXPECT_TRUE(engine::Log::Contains("more than a save may hold"));
  EXPECT_EQ(SaveSystem::Trouble(), SaveTrouble::kNotWritten);
  // The refusal comes before the file on disk is touched, so the last good save survives and loads
  // after the restart.
  EXPECT_EQ(ReadBytes(SavePath()), kept);
  Restart();
  EXPECT_EQ(SaveSystem::dataSave, Progress(5, 2));
}

// A crash at any step of the recovery from an unreadable save without a backup leaves the unreadable
// file or the fresh save at the save's path: the next start is never taken for a first one.
TEST_F(SaveHostileFiles, ACrashDuringARecoveryNeverMakesTheNextStartAFirstOne) {
  // Read as a little-endian length, the first four bytes claim 0x04030201 = 67305985 bytes in a
  // file of five, so this cannot be a document.
  const Bytes garbage = {1, 2, 3, 4, 5};
  for (int done = 0; done <= 12; ++done) {
    SCOPED_TRACE("killed after step " + std::to_string(done));
    for (const auto& entry : fs::directory_iterator(root_)) fs::remove_all(entry.path());
    WriteBytes(SavePath(), garbage);
    FaultFileSystem killed;
    killed.stop_after = done;
    engine::SetFileSystem(&killed);
    // This start runs the recovery and is cut off after the given number of steps; the restart
    // after it stands for the next launch, which finishes the work or finds it done.
    Restart();
    engine::SetFileSystem(nullptr);
    Restart();
    EXPECT_FALSE(SaveSystem::isFirstStart);
    EXPECT_EQ(SaveSystem::dataSave, Stamped(DataSave{}));
    // Holds wherever the first start was cut off: either that start moved the file aside or the
    // second one did.
    EXPECT_TRUE(fs::exists(SavePath() + ".bad1")) << "the unreadable file is kept";
  }
}

// A reset removes the backup first: a reset killed after any step, or failing at any step, never
// brings the old progress back once the save itself is gone.
TEST_F(SaveHostileFiles, AResetStoppedAtAnyStepNeverBringsTheOldProgressBack) {
  const DataSave older = Progress(10, 3);
  const DataSave current = Progress(20, 4);
  testing_support::ForEachStoppedStep(1, 3, [&](FaultFileSystem& faults, int, bool) {
    for (const auto& entry : fs::directory_iterator(root_))
      if (entry.path().filename() != "elsewhere") fs::remove_all(entry.path());
    // Both saves are made with the real file system, before the faults are installed, so the steps
    // counted belong to the reset alone.
    SaveTwoGenerations(older, current);
    engine::SetFileSystem(&faults);
    SaveSystem::ResetAllData();
    engine::SetFileSystem(nullptr);
    // Looked at before the restart, because loading without a save writes a new one and would hide
    // that it was gone.
    const bool save_gone = !fs::exists(SavePath());
    Restart();
    if (save_gone)
      EXPECT_EQ(SaveSystem::dataSave, Stamped(DataSave{}));
    else
      EXPECT_EQ(SaveSystem::dataSave, current) << "the save itself, not its backup";
    // The older record has 10 sparks against 0 or 20 in the two allowed results, so a backup that
    // was restored would show.
    EXPECT_NE(SaveSystem::dataSave, older) << "the backup never comes back";
  });
}

}  // namespace
}  // namespace sparkroll::test
