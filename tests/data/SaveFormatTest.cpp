// The file's bytes: exact documents for a first start and a first win, and a cross-check with an
// independent BSON implementation.
#include <cstdio>
#include <string>

#include "tests/data/SaveTestSupport.h"

namespace sparkroll::test {
namespace {

// Runs the save system against a real directory and compares the written file byte for byte with
// documents assembled by the test's own builder. The first test covers a start without a file, the
// second a win on top of it, and both then restart to see that the same bytes load back. The last
// one hands a richer file to a Python BSON reader, so that the test builder and the game cannot
// share one misreading of the format.
class SaveFormat : public SaveTest {};

TEST_F(SaveFormat, FirstStartWritesThe122ByteDocument) {
  const Bytes expected = BsonBytes()
                             .Int32("version", 2)
                             .Int32("versionMinor", 1)
                             .Int32("sparks", 0)
                             .Null("lastWinLevelCode")
                             .Null("tokenFirebase")
                             .Document("levelsFinished", BsonBytes())
                             .Int32("lastWinLevelId", 0)
                             .Build();
  // The element offsets of the layout table.
  ASSERT_EQ(expected.size(), 122u);
  // Each offset is the one before plus a type byte, the key with its zero and the value: after the
  // 4-byte length, "version" takes 1 + 8 + 4 = 13 bytes, so the next element starts at 17.
  EXPECT_EQ(expected[4], 0x10);
  EXPECT_EQ(expected[17], 0x10);
  EXPECT_EQ(expected[35], 0x10);
  EXPECT_EQ(expected[47], 0x0A);
  EXPECT_EQ(expected[65], 0x0A);
  EXPECT_EQ(expected[80], 0x03);
  EXPECT_EQ(expected[101], 0x10);
  EXPECT_EQ(expected[121], 0x00);

  EXPECT_EQ(SavePath(), root_ + "/filesdata.vqx");
  SaveSystem::LoadData();
  EXPECT_TRUE(SaveSystem::IsFirstStart());
  EXPECT_EQ(ReadBytes(root_ + "/filesdata.vqx"), expected);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/files"));

  Restart();
  EXPECT_FALSE(SaveSystem::isFirstStart);
  EXPECT_EQ(SaveSystem::dataSave, Stamped(DataSave{}));
}

TEST_F(SaveFormat, FirstWinWritesThe155ByteDocument) {
  SaveSystem::LoadData();
  // The win: sparks join the total, the level becomes the last won, the stars are recorded (which
  // saves), and the win saves once more.
  SaveSystem::dataSave.sparks += 7;
  SaveSystem::dataSave.lastWinLevelCode = "Level_01_01";
  SaveSystem::LevelSetFinished("Level_01_01", 2);
  // LevelSetFinished has already written this record, so this call must succeed without changing
  // the file.
  ASSERT_TRUE(SaveSystem::SaveData());

  const Bytes levels = BsonBytes().Int32("Level_01_01", 2).Build();
  // 4 length bytes, 1 type byte, 12 for the key and its zero, 4 for the stars and 1 closing zero.
  ASSERT_EQ(levels.size(), 22u);
  const Bytes expected = BsonBytes()
                             .Int32("version", 2)
                             .Int32("versionMinor", 1)
                             .Int32("sparks", 7)
                             .String("lastWinLevelCode", "Level_01_01")
                             .Null("tokenFirebase")
                             .Document("levelsFinished", BsonBytes().Int32("Level_01_01", 2))
                             .Int32("lastWinLevelId", 0)
                             .Build();
  // Against the first-start document, the code's string value adds 4 + 12 bytes where null had
  // none, and the map grows from 5 to 22: 122 + 16 + 17 = 155.
  ASSERT_EQ(expected.size(), 155u);
  const Bytes file = ReadBytes(SavePath());
  EXPECT_EQ(file, expected);
  // Stops the test before the indexing below could run past a short file.
  ASSERT_GE(file.size(), 70u);
  EXPECT_EQ(file[47], 0x02);
  EXPECT_EQ(file[65], 12);  // string length prefix: 11 characters and the zero byte

  DataSave won = Stamped(DataSave{});
  won.sparks = 7;
  won.lastWinLevelCode = "Level_01_01";
  won.levelsFinished = Levels({{"Level_01_01", 2}});
  Restart();
  EXPECT_FALSE(SaveSystem::isFirstStart);
  EXPECT_EQ(SaveSystem::dataSave, won);
}

// Debian's python3-bson (the BSON module of PyMongo) reads the file, reports every element's type and
// value, and encodes what it read again, which must give the same bytes.
constexpr const char* kPythonReader = R"(import bson, json, sys
data = open(sys.argv[1], 'rb').read()
docs = bson.decode_all(data)
assert len(docs) == 1, 'expected one document'
def describe(doc):
    return [[k, type(v).__name__, describe(v) if isinstance(v, dict) else v] for k, v in doc.items()]
print(json.dumps(describe(docs[0]), ensure_ascii=False))
print('same bytes' if bson.encode(docs[0]) == data else 'different bytes')
)";

TEST_F(SaveFormat, IndependentBsonReaderReadsTheFile) {
  if (std::system("/usr/bin/python3 -c 'import bson' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Debian's python3-bson is not installed (apt-get install python3-bson); "
                    "the independent reader check did not run";
  SaveSystem::LoadData();
  SaveSystem::dataSave.sparks = 31;
  SaveSystem::dataSave.lastWinLevelCode = "Level_02_01_pre1";
  // The two bytes C3 B6 are one character in UTF-8, so a length prefix that counted characters
  // instead of bytes would break the reader here.
  SaveSystem::dataSave.tokenFirebase = "t\xC3\xB6ken:42";
  SaveSystem::dataSave.lastWinLevelId = -3;
  SaveSystem::LevelSetFinished("Level_01_07_pre1", 3);
  // Added after a code that sorts behind it, and with 0 stars: the expected output shows that
  // insertion order is kept and that 0 is still an entry.
  SaveSystem::LevelSetFinished("Level_01_01", 0);

  const std::string script = root_ + "/reader.py";
  WriteBytes(script, Bytes(kPythonReader, kPythonReader + std::char_traits<char>::length(kPythonReader)));
  // Standard error joins the pipe so that a Python traceback shows up in the failure message.
  const std::string command = "/usr/bin/python3 " + script + " " + SavePath() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(
      output,
      "[[\"version\", \"int\", 2], [\"versionMinor\", \"int\", 1], [\"sparks\", \"int\", 31], "
      "[\"lastWinLevelCode\", \"str\", \"Level_02_01_pre1\"], "
      "[\"tokenFirebase\", \"str\", \"t\xC3\xB6ken:42\"], "
      "[\"levelsFinished\", \"dict\", [[\"Level_01_07_pre1\", \"int\", 3], [\"Level_01_01\", \"int\", 0]]], "
      "[\"lastWinLevelId\", \"int\", -3]]\n"
      "same bytes\n");
}

}  // namespace
}  // namespace sparkroll::test
