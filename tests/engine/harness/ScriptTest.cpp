// The input script reader: which lines it takes, in what order it hands them on, and which it refuses
// (cases found by the script reader's fuzz target included).
#include <gtest/gtest.h>

#include "engine/harness/Script.h"

using namespace engine;

namespace {

TEST(ScriptReader, SortsLinesByTimeKeepingFileOrderForEqualTimes) {
  std::string error;
  auto lines =
      ParseScript("2 quit\n# a comment\n\n1.5 key down Right  # trailing\n1.5 send Player Jump 3\n", error);
  ASSERT_TRUE(lines) << error;
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].verb, "key");
  EXPECT_EQ((*lines)[0].number, 4);
  EXPECT_EQ((*lines)[1].verb, "send");
  EXPECT_EQ((*lines)[1].args, (std::vector<std::string>{"Player", "Jump", "3"}));
  EXPECT_EQ((*lines)[2].verb, "quit");
  EXPECT_DOUBLE_EQ((*lines)[2].time, 2);
}

TEST(ScriptReader, TakesKeyNamesInAnyCase) {
  std::string error;
  ASSERT_TRUE(ParseScript("0 key down space\n0.1 key up LEFTSHIFT\n0.2 key down f12\n", error)) << error;
  // The list in the message is the whole list: the last key names the end of it.
  EXPECT_FALSE(ParseScript("0 key down Shift\n", error));
  EXPECT_NE(error.find("LeftShift"), std::string::npos) << error;
  EXPECT_TRUE(error.ends_with("Keypad9 MouseRight: 0 key down Shift")) << error;
}

TEST(ScriptReader, RefusesMalformedLinesNamingTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"inf key down Right\n", "script line 1: expected 'TIME EVENT ...'"},  // a line that would never run
      {"0 quit\ninfinity quit\n", "script line 2: expected 'TIME EVENT ...'"},
      {"nan quit\n", "script line 1: expected 'TIME EVENT ...'"},
      {"-1 quit\n", "script line 1: expected 'TIME EVENT ...'"},
      {"1e999 quit\n", "script line 1: expected 'TIME EVENT ...'"},
      {"1 key press Space\n", "script line 1: expected 'key down|up KEY'"},
      {"1 key down Shift\n",
       "script line 1: unknown key 'Shift'; the keys, in any case, are: Left Right Up Down A B"},
      {"1 pointer down x UI/a\n", "script line 1: expected 'pointer down|up ID PATH'"},
      {"1 fly away\n", "script line 1: unknown event 'fly'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
