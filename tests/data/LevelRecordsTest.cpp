// The level records file: which finishes beat a record, what survives a new process, and how a file
// that cannot be read, or cannot be written, is survived.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"
#include "src/data/LevelRecords.h"
#include "support/EngineFixture.h"
#include "support/FaultFileSystem.h"

namespace sparkroll {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own. The records, the log and the installed file system are
// shared by the whole process, so set-up and tear-down have to reset them between tests.
class LevelRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
    // Loading from the new directory drops the records an earlier test left in memory.
    LevelRecords::Load(Dir());
  }
  // Tests install file systems that live on their own stack. Resetting here also covers a test
  // that an ASSERT leaves early, which would otherwise keep a dangling pointer installed.
  void TearDown() override { engine::SetFileSystem(nullptr); }
  std::string Dir() const { return dir_.Str(); }
  fs::path File() const { return dir_.Path() / LevelRecords::kFileName; }
  // Yields an empty string when the file cannot be opened, so tests that depend on the file check
  // that it exists first.
  std::string FileText() const {
    std::ifstream in(File());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing_support::TempDir dir_;
};

TEST_F(LevelRecordsTest, EachRecordKeepsTheBestTimeAndTheMostSparksOfAnyFinish) {
  // One finish and what it should cause: the improvements returned, time first and sparks second,
  // and the record held afterwards.
  struct Finish {
    const char* label;
    float time;
    int32_t sparks;
    RecordImprovement improved;
    LevelRecord after;
  };
  // The rows build on each other and must stay in order. After 40.5 with 3 sparks, a finish of
  // 31.25 with 1 spark improves the time only and leaves {31.25, 3}, so a record can combine two
  // finishes. The first finish stores a record but reports no improvement, because there was
  // nothing to beat.
  const Finish finishes[] = {
      {"first finish: sets the record, beats nothing", 40.5f, 3, {}, {40.5f, 3}},
      {"faster with fewer sparks: the time only", 31.25f, 1, {true, false}, {31.25f, 3}},
      {"slower with more sparks: the sparks only", 55, 5, {false, true}, {31.25f, 5}},
      {"a tie beats nothing", 31.25f, 5, {}, {31.25f, 5}},
      {"worse in both", 60, 0, {}, {31.25f, 5}},
      {"better in both", 30, 6, {true, true}, {30, 6}},
  };
  for (const Finish& f : finishes) {
    SCOPED_TRACE(f.label);
    EXPECT_EQ(LevelRecords::Offer("Level_01_02", f.time, f.sparks), f.improved);
    ASSERT_NE(LevelRecords::Find("Level_01_02"), nullptr);
    EXPECT_EQ(*LevelRecords::Find("Level_01_02"), f.after);
  }
  EXPECT_EQ(LevelRecords::Find("Level_01_01"), nullptr) << "other levels have no record";
  LevelRecords::Offer("Level_01_01", 99.125f, 0);

  // Load replaces the records in memory, so whatever is found after it must have come from the
  // file.
  LevelRecords::Load(Dir());  // a new process
  ASSERT_NE(LevelRecords::Find("Level_01_02"), nullptr);
  EXPECT_EQ(*LevelRecords::Find("Level_01_02"), (LevelRecord{30, 6}));
  ASSERT_NE(LevelRecords::Find("Level_01_01"), nullptr);
  EXPECT_EQ(*LevelRecords::Find("Level_01_01"), (LevelRecord{99.125f, 0}));
  // Neither the finishes nor the reload may log anything in the normal case.
  EXPECT_TRUE(engine::Log::Lines().empty());
  for (const auto& entry : fs::directory_iterator(dir_.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "no temporary file is left";
}

TEST_F(LevelRecordsTest, OnlyAChangeWritesTheFileAndNoFileMeansNoRecords) {
  EXPECT_FALSE(fs::exists(File())) << "loading does not create the file";
  EXPECT_EQ(LevelRecords::Find("Level_01_01"), nullptr);
  LevelRecords::Offer("Level_01_01", 20, 2);
  ASSERT_TRUE(fs::exists(File()));
  const std::string written = FileText();
  // With the file deleted, its return is the sign of a write. The records in memory are untouched,
  // so later finishes still compare against 20 seconds and 2 sparks.
  fs::remove(File());
  LevelRecords::Offer("Level_01_01", 25, 1);
  EXPECT_FALSE(fs::exists(File())) << "a finish that beats nothing writes nothing";
  // One second better than 20 is enough to write, although 1 spark is fewer than 2; the new text
  // differs because the time does.
  LevelRecords::Offer("Level_01_01", 19, 1);
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_NE(FileText(), written);
}

TEST_F(LevelRecordsTest, ABrokenFileIsMovedAsideAndEveryEntryThatReadsIsKept) {
  // Stands before the bad entry in some cases and after it in others, so reading must both keep
  // what came earlier and carry on past a bad entry.
  const std::string good = "\"Level_01_02\": {\"best_time\": 9, \"most_sparks\": 1}";
  struct Case {
    std::string text;
    bool keeps_good;  // the good entry "Level_01_02" survives
  };
  // Covers text that is not valid JSON, containers of the wrong kind, and entries with a missing,
  // negative, fractional or wrongly typed value. The two huge times differ: 1e300 fits a double
  // but not a float, while 1e400 is too large even for a double.
  const Case cases[] = {
      {"", false},
      {"{\"levels\": {" + good + ", \"Level_01_01\": {\"best_time\": 12.5, \"most_sp", true},  // cut short
      {"[1, 2, 3]", false},
      {"{\"levels\": []}", false},
      {"{\"levels\": {" + good + ", \"Level_01_01\": {\"best_time\": 12.5}}}", true},
      {"{\"levels\": {\"Level_01_01\": {\"best_time\": -1, \"most_sparks\": 3}, " + good + "}}", true},
      {"{\"levels\": {\"Level_01_01\": {\"best_time\": \"fast\", \"most_sparks\": 3}, " + good + "}}", true},
      {"{\"levels\": {\"Level_01_01\": {\"best_time\": 12.5, \"most_sparks\": 2.5}, " + good + "}}", true},
      {"{\"levels\": {\"Level_01_01\": {\"best_time\": 12.5, \"most_sparks\": -4}, " + good + "}}", true},
      {"{\"levels\": {\"Level_01_01\": {\"best_time\": 1e300, \"most_sparks\": 3}, " + good + "}}", true},
      {"{\"levels\": {\"Level_01_01\": {\"best_time\": 1e400, \"most_sparks\": 3}, " + good + "}}", true},
      {"{\"levels\": {" + good + ", \"Level_01_01\": 7}}", true},
      {"{\"levels\": {\"Level_01_01\": {\"best_time\": 12.5, \"most_sparks\": [3]}, " + good + "}}", true},
      {"{\"levels\": {" + good + ", \"Level_01_01\": {\"best_time\": 1x.5, \"most_sparks\": 3}}}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from an empty directory makes .bad1 the free name in each round.
    fs::remove_all(dir_.Path());
    dir_.Write(LevelRecords::kFileName, c.text);
    engine::Log::Clear();
    LevelRecords::Load(Dir());
    EXPECT_EQ(LevelRecords::Find("Level_01_01"), nullptr);
    // Stops here on a wrong count, because the next check reads the first line.
    ASSERT_EQ(engine::Log::Lines().size(), 1u) << "one log line";
    EXPECT_NE(engine::Log::Lines()[0].find("moved aside to " + File().string() + ".bad1"), std::string::npos)
        << engine::Log::Lines()[0];
    std::ifstream kept(File().string() + ".bad1");
    std::stringstream kept_text;
    kept_text << kept.rdbuf();
    EXPECT_EQ(kept_text.str(), c.text) << "the broken file is kept as it was";
    // When no entry could be read, no replacement is written; the records file stays absent until
    // a finish creates one.
    if (!c.keeps_good) {
      EXPECT_EQ(LevelRecords::Find("Level_01_02"), nullptr);
      EXPECT_FALSE(fs::exists(File()));
      continue;
    }
    ASSERT_NE(LevelRecords::Find("Level_01_02"), nullptr);
    EXPECT_EQ(*LevelRecords::Find("Level_01_02"), (LevelRecord{9, 1}));
    LevelRecords::Load(Dir());  // the entries that read were written back at once
    ASSERT_NE(LevelRecords::Find("Level_01_02"), nullptr) << "kept in a new process";
    // Still one line after the second load, so the rewritten file was read without a complaint.
    EXPECT_EQ(engine::Log::Lines().size(), 1u);
  }
  // The last case rejected this level's entry, so this finish sets its first record. The reload
  // then has to find it, with the moved-aside file still present.
  LevelRecords::Offer("Level_01_01", 8, 1);
  LevelRecords::Load(Dir());
  ASSERT_NE(LevelRecords::Find("Level_01_01"), nullptr) << "a fresh file follows the first finish";
  EXPECT_TRUE(fs::exists(File().string() + ".bad1"));
}

TEST_F(LevelRecordsTest, AFileThatCannotBeWrittenKeepsTheRecordForThisRun) {
  // The directory does not exist, so there is nothing to read and nowhere to write.
  LevelRecords::Load(Dir() + "/missing");
  // The result is empty because this is a first finish, not because the write failed.
  EXPECT_EQ(LevelRecords::Offer("Level_01_01", 10, 2), RecordImprovement{});
  EXPECT_TRUE(engine::Log::Contains("Records not written to " + Dir() + "/missing/records.json"));
  ASSERT_NE(LevelRecords::Find("Level_01_01"), nullptr);
  // 9 beats the 10 that exists only in memory, which shows that the failed write did not discard
  // it.
  EXPECT_EQ(LevelRecords::Offer("Level_01_01", 9, 2), (RecordImprovement{true, false}))
      << "later finishes still compare against it";

  // A file where the data directory should be: nothing can be inside it, and the line says why.
  dir_.Write("plain", "not a folder");
  engine::Log::Clear();
  // The records path now runs through a regular file. Loading treats that as having no records;
  // only the attempt to write reports it.
  LevelRecords::Load(Dir() + "/plain");
  EXPECT_TRUE(engine::Log::Lines().empty()) << "no records file there, which is no fault";
  LevelRecords::Offer("Level_01_01", 10, 2);
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("Not a directory")) << engine::Log::Lines()[0];
}

TEST_F(LevelRecordsTest, AWriteKilledOrFailingAtAnyStepLeavesThePreviousFileReadable) {
  LevelRecords::Offer("Level_01_01", 30, 2);
  // Lowered by one per round, so the first round offers 29 and the next 28. The 31st would offer
  // -1, a time that loading rejects, so the number of rounds has to stay below that.
  float time = 29;  // each finish beats the last, so each one writes
  testing_support::ForEachStoppedStep(
      0, 6, [&](testing_support::FaultFileSystem& faults, int step, bool killed) {
        // Reads through the normal file system, so the injected stop can only hit the write made
        // by the finish.
        LevelRecords::Load(Dir());
        engine::SetFileSystem(&faults);
        LevelRecords::Offer("Level_01_01", time--, 2);
        engine::SetFileSystem(nullptr);
        // A process killed before its first step does nothing, so only that round may have an
        // empty trace.
        if (!killed || step > 0) {
          EXPECT_FALSE(faults.trace.empty()) << "records go through the file layer in place";
        }
        LevelRecords::Load(Dir());
        ASSERT_NE(LevelRecords::Find("Level_01_01"), nullptr);
        // Either the earlier or the new record is acceptable, depending on where the write
        // stopped. A missing record or one slower than the initial 30 is not.
        EXPECT_LE(LevelRecords::Find("Level_01_01")->best_time, 30);
        for (const auto& entry : fs::directory_iterator(dir_.Path()))
          if (entry.path().filename().string().find(".tmp") != std::string::npos && killed)
            fs::remove(entry.path());  // what a killed process leaves; never read
      });
}

TEST_F(LevelRecordsTest, APipeOrALinkIsMovedAsideUnreadAndAReadErrorLeavesTheFileAlone) {
  LevelRecords::Offer("Level_01_01", 30, 2);
  // A valid records file, used as the link's target: if loading followed the link, Level_01_01
  // would be found and the check for no record would fail.
  const std::string kept = FileText();
  testing_support::TempDir elsewhere;
  elsewhere.Write("victim", kept);
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a link");
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    if (pipe)
      ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    else
      fs::create_symlink(elsewhere.Path() / "victim", File());
    engine::Log::Clear();
    LevelRecords::Load(Dir());  // a pipe with no writer would block a plain open forever
    EXPECT_EQ(LevelRecords::Find("Level_01_01"), nullptr);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("moved aside to " + File().string() + ".bad1"));
    // Writing must work again once the odd entry is out of the way, and must create a new file.
    LevelRecords::Offer("Level_01_02", 10, 1);
    // symlink_status looks at the entry itself, so a link still in place would not pass as the
    // regular file it points to.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
  }
  std::ifstream victim(elsewhere.Path() / "victim");
  std::stringstream victim_text;
  victim_text << victim.rdbuf();
  EXPECT_EQ(victim_text.str(), kept) << "nothing was written through the link";

  const std::string before = FileText();
  testing_support::FaultFileSystem failing;
  // Makes reads of the records file fail although it exists and is intact, unlike the broken
  // contents tested above.
  failing.unreadable = {LevelRecords::kFileName};
  engine::SetFileSystem(&failing);
  engine::Log::Clear();
  LevelRecords::Load(Dir());
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("left untouched"));
  // A first finish would normally write. After a failed read it must not, since the file may hold
  // records that memory lacks.
  LevelRecords::Offer("Level_01_03", 5, 1);
  EXPECT_EQ(failing.steps, 0) << "nothing written over a file that was not read";
  engine::SetFileSystem(nullptr);
  EXPECT_EQ(FileText(), before);
}

}  // namespace
}  // namespace sparkroll
