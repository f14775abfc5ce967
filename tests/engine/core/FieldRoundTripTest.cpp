// The engine's component types through their field tables; the game's types are checked by the game
// tests the same way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/FieldRoundTrip.h"

namespace {

class FieldRoundTripTest : public testing_support::EngineFixture {};

TEST_F(FieldRoundTripTest, EveryEngineTypeReadsBackWhatItWrites) {
  StartRuntime({});
  const testing_support::RoundTripReport report = testing_support::RoundTripEveryType(rt().GetRegistry());
  EXPECT_GT(report.fields, 0) << "no field was checked";
  EXPECT_THAT(report.faults, ::testing::IsEmpty())
      << report.types << " types, " << report.fields << " fields";
}

}  // namespace
