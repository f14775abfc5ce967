// Replacing and reading a file through the file system seam: a failed step never touches the old file,
// and a replace flushes the data and the directory before it counts as done.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"
#include "support/EngineFixture.h"
#include "support/FaultFileSystem.h"

namespace {

using testing_support::FaultFileSystem;
using Bytes = std::vector<uint8_t>;

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
  }
  void TearDown() override { engine::SetFileSystem(nullptr); }

  std::string PathOf(const std::string& name) const { return dir_.Str() + "/" + name; }
  std::string Text(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  testing_support::TempDir dir_;
};

const Bytes kNew = {'n', 'e', 'w'};

TEST_F(SafeFileTest, AReplaceFlushesTheFileAndItsDirectory) {
  dir_.Write("f.json", "old");
  FaultFileSystem traced;
  engine::SetFileSystem(&traced);
  ASSERT_TRUE(engine::ReplaceFile(PathOf("f.json"), kNew));
  EXPECT_EQ(traced.trace, (std::vector<std::string>{"create f.json.tmp", "write", "sync", "close",
                                                    "rename f.json.tmp f.json", "sync-dir"}));
  EXPECT_EQ(Text("f.json"), "new");
  EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(SafeFileTest, AFailedStepLeavesTheOldFileAndNoTemporaryOne) {
  struct Case {
    int step;
    int error;
    const char* names;
  };
  const Case cases[] = {
      {1, EACCES, "creating"}, {2, ENOSPC, "writing"}, {3, EIO, "flushing"},
      {4, EIO, "closing"},     {5, EXDEV, "renaming"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    dir_.Write("f.json", "old");
    FaultFileSystem failing;
    failing.fail_step = c.step;
    failing.fail_error = c.error;
    engine::SetFileSystem(&failing);
    const engine::Status replaced = engine::ReplaceFile(PathOf("f.json"), kNew);
    engine::SetFileSystem(nullptr);
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error(), std::string(c.names) + " " + PathOf("f.json.tmp") + " failed (" +
                                    std::generic_category().message(c.error) + ")");
    EXPECT_EQ(Text("f.json"), "old");
    EXPECT_FALSE(std::filesystem::exists(PathOf("f.json.tmp")));
  }
}

TEST_F(SafeFileTest, AnUnflushedDirectoryIsReportedOnceButTheFileIsReplaced) {
  FaultFileSystem failing;
  failing.fail_step = 6;
  engine::SetFileSystem(&failing);
  EXPECT_TRUE(engine::ReplaceFile(PathOf("f.json"), kNew));
  EXPECT_EQ(Text("f.json"), "new");
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains(PathOf("f.json") + " written but its directory was not flushed"));
}

TEST_F(SafeFileTest, ReadingGivesTheBytesUpToTheLimitOrSaysWhyNot) {
  dir_.Write("f.json", "0123456789");
  const auto whole = engine::ReadFile(PathOf("f.json"), 100);
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ(std::string(whole->begin(), whole->end()), "0123456789");
  const auto cut = engine::ReadFile(PathOf("f.json"), 4);
  ASSERT_TRUE(cut) << cut.error();
  EXPECT_EQ(std::string(cut->begin(), cut->end()), "0123");

  std::filesystem::create_directory(PathOf("folder"));
  for (const auto& [name, reason] : {std::pair{"missing", ENOENT}, std::pair{"folder", EISDIR}}) {
    const auto read = engine::ReadFile(PathOf(name), 100);
    ASSERT_FALSE(read) << name;
    EXPECT_EQ(read.error(),
              PathOf(name) + " cannot be read (" + std::generic_category().message(reason) + ")");
  }
}

TEST_F(SafeFileTest, AnUnreadableFileMovesAsideToTheFirstFreeNumber) {
  dir_.Write("f.json", "first");
  engine::MoveAside(PathOf("f.json"), "Test file", PathOf("f.json") + " is broken");
  dir_.Write("f.json", "second");
  engine::MoveAside(PathOf("f.json"), "Test file", PathOf("f.json") + " is broken");
  EXPECT_FALSE(std::filesystem::exists(PathOf("f.json")));
  EXPECT_EQ(Text("f.json.bad1"), "first");
  EXPECT_EQ(Text("f.json.bad2"), "second");
  ASSERT_EQ(engine::Log::Lines().size(), 2u);
  EXPECT_NE(engine::Log::Lines()[1].find("Test file " + PathOf("f.json") + " is broken; moved aside to " +
                                         PathOf("f.json.bad2")),
            std::string::npos)
      << engine::Log::Lines()[1];
}

TEST(DirectoryOf, IsThePartBeforeTheLastSeparator) {
  EXPECT_EQ(engine::DirectoryOf("a/b/c.json"), "a/b");
  EXPECT_EQ(engine::DirectoryOf("c.json"), ".");
  EXPECT_EQ(engine::DirectoryOf("/c.json"), "/");
}

}  // namespace
