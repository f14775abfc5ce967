// The world pictures come from the runtime's resources by world id; a missing one leaves the world
// without a picture and still listed.
#include <gtest/gtest.h>

#include <string>

#include "src/data/DataManager.h"
#include "support/EngineFixture.h"

namespace {

class DataWorldImage : public testing_support::EngineFixture {};

TEST_F(DataWorldImage, EachWorldLoadsThePictureNamedAfterItsIdOrNone) {
  assets_.Write("sprites/ui/world_1.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
  assets_.Write("sprites/ui/world_3.png", "");
  StartRuntime({});
  const sparkroll::DataManager data;
  ASSERT_EQ(data.worlds.size(), 3u);
  EXPECT_EQ(data.worlds[0].image.path, "Sprites/ui/world_1");
  EXPECT_EQ(data.worlds[1].image.path, "Sprites/ui/world_3") << "the second world has id 3";
  EXPECT_FALSE(data.worlds[2].image) << "no world_2 in these resources";
  EXPECT_FALSE(data.worlds[2].levels.empty()) << "still listed with its levels";
}

}  // namespace
