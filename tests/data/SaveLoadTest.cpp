// How a save file becomes the live record, and the operations that change the record and the file.
#include <string>
#include <vector>

#include "tests/data/SaveTestSupport.h"

namespace sparkroll::test {
namespace {

// Writes save files by hand, restarts and compares the live record with the expected one, then
// saves and compares the file again. A table covers the loading rules: which elements may be
// missing, extra, null or of a wrong type, and which versions keep their finished levels. The
// remaining tests follow the record through changes and a reset, looking at memory and disk
// together because both have to agree.
class SaveLoad : public SaveTest {};

// The arguments follow the order of the file's elements. An empty pair of braces for a string
// means null, and for the levels std::nullopt is a null map while LevelStarsMap{} is an empty one;
// the load rules tell these apart.
DataSave Record(int32_t version, int32_t minor, int32_t sparks, std::optional<std::string> last_win,
                std::optional<std::string> token, std::optional<LevelStarsMap> levels,
                int32_t last_win_id = 0) {
  DataSave save;
  save.version = version;
  save.versionMinor = minor;
  save.sparks = sparks;
  save.lastWinLevelCode = std::move(last_win);
  save.tokenFirebase = std::move(token);
  save.levelsFinished = std::move(levels);
  save.lastWinLevelId = last_win_id;
  return save;
}

struct LoadCase {
  const char* label;
  Bytes file;
  // The record as it stands right after loading, still with the file's own version numbers; the
  // current ones are stamped in by the next save.
  DataSave loaded;
  // Each fragment must appear somewhere in the log. Further lines are allowed, so an empty list
  // does not demand a silent load.
  std::vector<std::string> log_fragments;
};

TEST_F(SaveLoad, LoadRules) {
  // The codes are deliberately not in sorted order, so a map that sorted them would change the
  // bytes written back.
  const LevelStarsMap two_levels = Levels({{"Level_01_02", 3}, {"Level_01_01", 1}});
  const BsonBytes two_levels_doc = BsonBytes().Int32("Level_01_02", 3).Int32("Level_01_01", 1);
  Bytes with_tail = ExpectedSaveBytes(Record(2, 1, 4, "Level_01_08", std::nullopt, two_levels));
  // The document's own length prefix still ends before these five bytes, so the reader can tell
  // where to stop.
  for (uint8_t tail_byte : {0x31, 0x00, 0x10, 0x05, 0x00}) with_tail.push_back(tail_byte);

  // Finished levels survive only with version 2, whatever the minor number. With version 1, 3 or
  // none they become an empty map, even if the file had null, while the other fields are kept. An
  // element of a wrong type is skipped and named in the log, and the rest of the document still
  // loads; inside the map this costs only the one entry.
  const std::vector<LoadCase> cases = {
      {"complete file",
       ExpectedSaveBytes(Record(2, 1, 15, "Level_01_03", "tok", two_levels, 4)),
       Record(2, 1, 15, "Level_01_03", "tok", two_levels, 4),
       {}},
      {"missing keys keep their defaults",
       BsonBytes().Int32("version", 2).Build(),
       Record(2, 0, 0, {}, {}, LevelStarsMap{}),
       {}},
      {"extra keys and keys of another case are ignored",
       BsonBytes()
           .Int32("version", 2)
           .Int32("coins", 9)
           .Int32("Sparks", 99)
           .Int32("sparks", 5)
           .String("_t", "DataSave")
           .Build(),
       Record(2, 0, 5, {}, {}, LevelStarsMap{}),
       {}},
      {"keys in any order",
       BsonBytes()
           .Int32("lastWinLevelId", 8)
           .Document("levelsFinished", two_levels_doc)
           .String("tokenFirebase", "tok")
           .String("lastWinLevelCode", "Level_1")
           .Int32("sparks", 3)
           .Int32("versionMinor", 1)
           .Int32("version", 2)
           .Build(),
       Record(2, 1, 3, "Level_1", "tok", two_levels, 8),
       {}},
      {"null strings stay null and empty strings stay empty",
       BsonBytes().Int32("version", 2).Null("lastWinLevelCode").String("tokenFirebase", "").Build(),
       Record(2, 0, 0, std::nullopt, "", LevelStarsMap{}),
       {}},
      {"a null map stays null",
       BsonBytes().Int32("version", 2).Int32("sparks", 6).Null("levelsFinished").Build(),
       Record(2, 0, 6, {}, {}, std::nullopt),
       {}},
      {"version 1 empties the finished levels only",
       BsonBytes()
           .Int32("version", 1)
           .Int32("versionMinor", 3)
           .Int32("sparks", 12)
           .String("lastWinLevelCode", "Level_01_03")
           .String("tokenFirebase", "tok")
           .Document("levelsFinished", two_levels_doc)
           .Build(),
       Record(1, 3, 12, "Level_01_03", "tok", LevelStarsMap{}),
       {}},
      {"a version after 2 empties the finished levels too",
       BsonBytes()
           .Int32("version", 3)
           .Int32("versionMinor", 0)
           .Int32("sparks", 12)
           .String("lastWinLevelCode", "Level_01_03")
           .String("tokenFirebase", "tok")
           .Document("levelsFinished", two_levels_doc)
           .Int32("lastWinLevelId", 4)
           .Build(),
       Record(3, 0, 12, "Level_01_03", "tok", LevelStarsMap{}, 4),
       {}},
      {"a missing version counts as an old format",
       BsonBytes().Int32("sparks", 12).Null("levelsFinished").String("lastWinLevelCode", "Level_2").Build(),
       Record(0, 0, 12, "Level_2", {}, LevelStarsMap{}),
       {}},
      {"version 2 minor 0 loads unchanged",
       BsonBytes()
           .Int32("version", 2)
           .Int32("versionMinor", 0)
           .Document("levelsFinished", two_levels_doc)
           .Build(),
       Record(2, 0, 0, {}, {}, two_levels),
       {}},
      {"bytes after the document are ignored",
       with_tail,
       Record(2, 1, 4, "Level_01_08", std::nullopt, two_levels),
       {}},
      {"elements of a wrong type are skipped",
       BsonBytes()
           .Int32("version", 2)
           .String("sparks", "40")
           .Int32("lastWinLevelCode", 7)
           .String("tokenFirebase", "\xFF\xFE")
           .Document("levelsFinished", BsonBytes().Int32("Level_01_01", 2).String("Level_01_02", "3"))
           .String("lastWinLevelId", "1")
           .Build(),
       Record(2, 0, 0, {}, {}, Levels({{"Level_01_01", 2}})),
       {"\"sparks\" has BSON type 0x02", "\"lastWinLevelCode\" has BSON type 0x10",
        "\"tokenFirebase\" is not UTF-8", "\"levelsFinished.Level_01_02\" has BSON type 0x02",
        "\"lastWinLevelId\" has BSON type 0x02"}},
      {"a map of a wrong type is skipped",
       BsonBytes().Int32("version", 2).String("levelsFinished", "Level_01_01").Build(),
       Record(2, 0, 0, {}, {}, LevelStarsMap{}),
       {"\"levelsFinished\" has BSON type 0x02"}},
      {"a version of a wrong type counts as a missing one",
       BsonBytes().String("version", "2").Document("levelsFinished", two_levels_doc).Build(),
       Record(0, 0, 0, {}, {}, LevelStarsMap{}),
       {"\"version\" has BSON type 0x02"}},
  };

  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Log::Clear();
    WriteBytes(SavePath(), c.file);
    // The save that ended the round before wrote a check for different bytes, and this round's
    // file is not meant to be measured against it.
    std::filesystem::remove(SaveSystem::CheckPath());  // a file from before the check, or of another writer
    Restart();
    EXPECT_FALSE(SaveSystem::isFirstStart);
    EXPECT_EQ(SaveSystem::dataSave, c.loaded);
    for (const std::string& fragment : c.log_fragments)
      EXPECT_TRUE(engine::Log::Contains(fragment)) << fragment;
    // Odd content is not damage: had the file been refused, a backup from an earlier round could
    // have loaded in its place.
    EXPECT_FALSE(engine::Log::Contains("moved aside"));
    // The next save writes the record as loaded, stamped with the current versions, and nothing else.
    ASSERT_TRUE(SaveSystem::SaveData());
    // Loading version 1 minor 3 therefore writes back 2 and 1, unknown keys such as "coins"
    // disappear, and a null map comes out as an empty document.
    EXPECT_EQ(ReadBytes(SavePath()), ExpectedSaveBytes(Stamped(c.loaded)));
  }
}

TEST_F(SaveLoad, LevelSetFinishedKeepsTheLatestResultInFirstAddedOrder) {
  // Starts from a null map, so the first finished level has to create the map before it can add to
  // it.
  WriteBytes(SavePath(), BsonBytes().Int32("version", 2).Null("levelsFinished").Build());
  Restart();
  ASSERT_FALSE(SaveSystem::dataSave.levelsFinished.has_value());

  SaveSystem::LevelSetFinished("Level_01_02", 3);
  SaveSystem::LevelSetFinished("Level_01_01", 3);
  // The later result wins even though it is lower, 1 after 3, and the code keeps its first place
  // instead of moving to the end.
  SaveSystem::LevelSetFinished("Level_01_02", 1);
  // The file had no minor version and loaded as 0; the 1 expected here shows that saving stamps
  // the record in memory as well as the file.
  const DataSave expected = Record(2, 1, 0, {}, {}, Levels({{"Level_01_02", 1}, {"Level_01_01", 3}}));
  EXPECT_EQ(SaveSystem::dataSave, expected);
  EXPECT_EQ(ReadBytes(SavePath()), ExpectedSaveBytes(expected));
}

TEST_F(SaveLoad, ResetAllDataStartsOverAsANewPlayer) {
  SaveSystem::LoadData();
  SaveSystem::dataSave.sparks = 50;
  SaveSystem::LevelSetFinished("Level_01_01", 3);
  SaveSystem::LevelSetFinished("Level_01_02", 2);  // leaves a backup behind
  // Without a backup on disk, the check after the reset that it is gone would prove nothing.
  ASSERT_TRUE(std::filesystem::exists(SaveSystem::BackupPath()));
  // Restarting clears the first-start flag, so finding it set below can only be the work of the
  // reset.
  Restart();
  ASSERT_FALSE(SaveSystem::isFirstStart);

  SaveSystem::ResetAllData();
  EXPECT_TRUE(SaveSystem::isFirstStart);
  EXPECT_EQ(SaveSystem::dataSave, Stamped(DataSave{}));
  // The reset does not stop at deleting: it writes a fresh default save at once, as a first start
  // does.
  EXPECT_EQ(ReadBytes(SavePath()), ExpectedSaveBytes(Stamped(DataSave{})));
  EXPECT_FALSE(std::filesystem::exists(SaveSystem::BackupPath()));
  // A leftover of the old progress would surface here, since this load goes through the files
  // again.
  Restart();
  EXPECT_EQ(SaveSystem::dataSave, Stamped(DataSave{}));
}

TEST_F(SaveLoad, ResetAllDataWithoutAFileChangesNothing) {
  // Nothing has been loaded or saved yet, so there is no file. The reset then leaves the record in
  // memory alone, does not report a first start and creates no save.
  SaveSystem::dataSave.sparks = 9;
  SaveSystem::ResetAllData();
  EXPECT_EQ(SaveSystem::dataSave.sparks, 9);
  EXPECT_FALSE(SaveSystem::isFirstStart);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

}  // namespace
}  // namespace sparkroll::test
