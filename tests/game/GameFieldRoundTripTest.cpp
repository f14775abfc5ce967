// Every component type the game registers (its own and the engine's) through its field table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/Register.h"
#include "support/EngineFixture.h"
#include "support/FieldRoundTrip.h"

namespace {

class GameFieldRoundTripTest : public testing_support::EngineFixture {};

TEST_F(GameFieldRoundTripTest, EveryTypeReadsBackWhatItWrites) {
  StartRuntime({});
  sparkroll::RegisterGameComponents(rt());
  const testing_support::RoundTripReport report = testing_support::RoundTripEveryType(rt().GetRegistry());
  EXPECT_GT(report.fields, 0) << "no field was checked";
  EXPECT_THAT(report.faults, ::testing::IsEmpty())
      << report.types << " types, " << report.fields << " fields";
}

}  // namespace
