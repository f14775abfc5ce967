// The main menu tells the player when progress is not kept: a save the disk could not read this run
// (left as it was), or a save that could not be written; and says nothing once saving works again.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/FileSystem.h"
#include "scenarios/FlowScenario.h"
#include "src/data/SaveSystem.h"
#include "support/FaultFileSystem.h"
#include "tests/data/SaveTestSupport.h"

namespace {

using sparkroll::SaveSystem;
using testing_support::FaultFileSystem;

class SaveNoticeScenario : public testing_support::FlowScenario {
 protected:
  void TearDown() override {
    engine::SetFileSystem(nullptr);
    FlowScenario::TearDown();
  }
  std::string Notice() {
    Frames(1);
    return Entry(Dump(), "UI/save_notice")["components"]["Text"]["text"];
  }
};

TEST_F(SaveNoticeScenario, TheMenuSaysWhenProgressIsNotKeptAndIsQuietOnceItIs) {
  Launch("Menu");
  EXPECT_EQ(Notice(), "") << "a first start";
  SaveSystem::LevelSetFinished("Level_01_01", 3);
  const sparkroll::test::Bytes saved = sparkroll::test::ReadBytes(SavePath());

  FaultFileSystem unreadable;
  unreadable.unreadable = {std::filesystem::path(SavePath()).filename()};
  engine::SetFileSystem(&unreadable);
  Launch("Menu");
  EXPECT_NE(Notice().find("could not be read"), std::string::npos);
  SaveSystem::LevelSetFinished("Level_01_02", 1);
  EXPECT_EQ(sparkroll::test::ReadBytes(SavePath()), saved) << "nothing is written over it this run";
  engine::SetFileSystem(nullptr);

  FaultFileSystem failing;
  failing.fail_step = 1;
  failing.fail_error = ENOSPC;
  Launch("Menu");
  EXPECT_EQ(Notice(), "") << "the save reads again";
  engine::SetFileSystem(&failing);
  SaveSystem::dataSave.sparks = 40;
  EXPECT_FALSE(SaveSystem::SaveData());
  EXPECT_NE(Notice().find("could not be saved"), std::string::npos);
  engine::SetFileSystem(nullptr);
  EXPECT_TRUE(SaveSystem::SaveData());
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(SavedFile().sparks, 40);
  ASSERT_TRUE(SavedFile().levelsFinished);
  EXPECT_TRUE(SavedFile().levelsFinished->Contains("Level_01_01"));
}

}  // namespace
