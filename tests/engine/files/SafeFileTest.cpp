// Replacing and reading a file through the file system seam: a failed step never touches the old file,
// and a replace flushes the data and the directory before it counts as done.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"
#include "support/Deadline.h"
#include "support/EngineFixture.h"
#include "support/FaultFileSystem.h"

namespace {

using testing_support::FaultFileSystem;
using Bytes = std::vector<uint8_t>;

// Gives each test its own temporary folder and an empty, quiet log. The file systems that tests
// install are locals of their bodies, so TearDown resets the pointer to keep it from reaching the
// next test.
class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
  }
  void TearDown() override { engine::SetFileSystem(nullptr); }

  std::string PathOf(const std::string& name) const { return dir_.Str() + "/" + name; }
  // Sorted because a directory is listed in no particular order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reads through the standard library and not the engine, so a file system that is made to fail
  // cannot affect the check. A missing file gives an empty string.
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
  // The order is the guarantee. The data is flushed before the rename, so the final name never
  // stands for unflushed content, and the directory is flushed after it, so the rename itself
  // lasts.
  EXPECT_EQ(traced.trace, (std::vector<std::string>{"create f.json.tmp", "write", "sync", "close",
                                                    "rename f.json.tmp f.json", "sync-dir"}));
  EXPECT_EQ(Text("f.json"), "new");
  EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(SafeFileTest, AFailedStepLeavesTheOldFileAndNoTemporaryOne) {
  struct Case {
    // Counts the operations of a replace in the order of the trace above: 1 create, 2 write, 3
    // sync, 4 close, 5 rename. Step 6, the directory flush, comes after the rename and has its own
    // test.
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
    // The temporary name goes on after this prefix with a part the test cannot know, so the
    // message is checked by its start and by its system error text, not as a whole.
    const std::string temp_prefix = std::string(c.names) + " " + PathOf("f.json.tmp.");
    EXPECT_EQ(replaced.error().rfind(temp_prefix, 0), 0u) << replaced.error();
    EXPECT_NE(replaced.error().find(" failed (" + std::generic_category().message(c.error) + ")"),
              std::string::npos)
        << replaced.error();
    EXPECT_EQ(Text("f.json"), "old");
    // A failed replace also removes its temporary file, at whichever step it stopped.
    EXPECT_EQ(Entries(), std::vector<std::string>{"f.json"});
  }
}

TEST_F(SafeFileTest, AnUnflushedDirectoryIsReportedOnceButTheFileIsReplaced) {
  FaultFileSystem failing;
  // By the directory flush the new file is already in place, so the replace still counts as a
  // success and the problem goes to the log.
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
  // Reaching the limit is not an error: ten bytes with a limit of 4 give "0123" and success, so a
  // caller that must notice a longer file has to allow for that.
  const auto cut = engine::ReadFile(PathOf("f.json"), 4);
  ASSERT_TRUE(cut) << cut.error();
  EXPECT_EQ(std::string(cut->begin(), cut->end()), "0123");
}

// Nothing but a regular file is read, and reading never waits: a pipe with no writer would block a
// plain open forever, so each case runs under a deadline.
TEST_F(SafeFileTest, OnlyARegularFileIsReadAndNothingElseIsFollowedOrWaitedOn) {
  dir_.Write("target", "secret");
  std::filesystem::create_directory(PathOf("folder"));
  std::filesystem::create_symlink(PathOf("target"), PathOf("link"));
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
  struct Case {
    const char* name;
    int code;
    const char* reason;
    // Whether IsStorageError accepts the code. Here only the missing file counts; the others exist
    // but are of the wrong kind.
    bool storage;
  };
  const Case cases[] = {
      {"missing", ENOENT, "No such file or directory", true},
      {"folder", EISDIR, "it is a directory", false},
      {"link", ELOOP, "it is a symbolic link, which is never followed", false},
      {"pipe", engine::kNotRegularFile, "it is a pipe, socket or device, not a regular file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result =
        testing_support::WithinSeconds(5, [&] { return engine::ReadFile(PathOf(c.name), 100); });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), PathOf(c.name) + " cannot be read (" + c.reason + ")");
    EXPECT_EQ(result.error_code(), c.code);
    EXPECT_EQ(engine::IsStorageError(result.error_code()), c.storage);
    // Comes after the read, since appending creates the missing file and the read would then
    // succeed. For the other three the append must fail as well.
    const engine::Status append =
        testing_support::WithinSeconds(5, [&] { return engine::AppendToFile(PathOf(c.name), kNew); });
    EXPECT_EQ(static_cast<bool>(append), std::string(c.name) == "missing");
  }
  EXPECT_EQ(Text("target"), "secret") << "nothing was written through the link";
  EXPECT_EQ(Text("missing"), "new") << "an append creates a missing file";
  EXPECT_TRUE(engine::AppendToFile(PathOf("missing"), kNew));
  EXPECT_EQ(Text("missing"), "newnew");
}

// A file system whose every new temporary file finds a link already planted at its name, pointing at
// a file of someone else, as an attacker who guessed the name would leave it.
class PlantingFileSystem final : public engine::FileSystem {
 public:
  explicit PlantingFileSystem(std::string victim, int plants) : victim_(std::move(victim)), plants_(plants) {}
  std::vector<std::string> tried;

  bool Exists(const std::string& path) override { return real_.Exists(path); }
  int ReadFile(const std::string& path, size_t max, std::vector<uint8_t>& out) override {
    return real_.ReadFile(path, max, out);
  }
  int CreateNewFile(const std::string& path, int& fd) override {
    tried.push_back(path);
    // The current path is already in the list, so the first plants_ calls find a link at their
    // name and later ones do not. The link is made just before the real create, so no earlier
    // check of the name could have seen it.
    if (static_cast<int>(tried.size()) <= plants_) std::filesystem::create_symlink(victim_, path);
    return real_.CreateNewFile(path, fd);
  }
  int OpenForAppend(const std::string& path, int& fd) override { return real_.OpenForAppend(path, fd); }
  int WriteAll(int fd, std::span<const uint8_t> bytes) override { return real_.WriteAll(fd, bytes); }
  int Sync(int fd) override { return real_.Sync(fd); }
  int Close(int fd) override { return real_.Close(fd); }
  int Rename(const std::string& from, const std::string& to) override { return real_.Rename(from, to); }
  int Remove(const std::string& path) override { return real_.Remove(path); }
  int SyncDirectory(const std::string& path) override { return real_.SyncDirectory(path); }

 private:
  std::string victim_;
  int plants_;
  engine::PosixFileSystem real_;
};

TEST_F(SafeFileTest, ATemporaryFileIsAlwaysNewSoAPlantedLinkIsNeverWrittenThrough) {
  dir_.Write("victim", "theirs");
  std::filesystem::create_symlink(PathOf("victim"), PathOf("f.json.tmp"));  // the name of earlier versions
  // Blocks the first two names, so the replace has to go on to a third.
  PlantingFileSystem planting(PathOf("victim"), 2);
  engine::SetFileSystem(&planting);
  ASSERT_TRUE(engine::ReplaceFile(PathOf("f.json"), kNew));
  engine::SetFileSystem(nullptr);
  EXPECT_EQ(Text("victim"), "theirs");
  EXPECT_EQ(Text("f.json"), "new");
  // The result must be a plain file of its own; a link here would mean the content lives somewhere
  // else.
  EXPECT_FALSE(std::filesystem::is_symlink(PathOf("f.json")));
  ASSERT_EQ(planting.tried.size(), 3u) << "two planted names refused, the third one fresh";
  EXPECT_NE(planting.tried[0], planting.tried[1]);

  // Blocks more names than a replace tries, which shows that the retries end and the last error is
  // passed on.
  PlantingFileSystem everywhere(PathOf("victim"), 1000);
  engine::SetFileSystem(&everywhere);
  const engine::Status refused = engine::ReplaceFile(PathOf("g.json"), kNew);
  engine::SetFileSystem(nullptr);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error().find("File exists"), std::string::npos) << refused.error();
  EXPECT_EQ(Text("victim"), "theirs");
  EXPECT_FALSE(std::filesystem::exists(PathOf("g.json")));
}

TEST_F(SafeFileTest, AnUnreadableFileMovesAsideToTheFirstFreeNumber) {
  dir_.Write("f.json", "first");
  engine::MoveAside(PathOf("f.json"), "Test file", PathOf("f.json") + " is broken");
  dir_.Write("f.json", "second");
  // The first move took .bad1, so this one goes to .bad2 and the earlier copy is kept.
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
  // A bare name gives "." and a file in the root gives "/", so the result is a usable directory
  // and not an empty string.
  EXPECT_EQ(engine::DirectoryOf("c.json"), ".");
  EXPECT_EQ(engine::DirectoryOf("/c.json"), "/");
}

}  // namespace
