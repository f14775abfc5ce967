// The analytics services: what the engine service adds to its level events, the local service's
// file lines with their types, and a file that cannot be written never stopping the game.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/files/FileDocument.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}

class AnalyticsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    StartRuntime({});
    Clock::Pin(std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000123)));
  }
  void TearDown() override { Clock::Pin(std::nullopt); }
};

TEST_F(AnalyticsTest, EngineLevelEventsGainTheLevelNameAndIndexAndRefuseAnEmptyName) {
  AnalyticsRecord record;
  RecordingAnalytics recorder(record);
  EngineAnalytics& engine_service = recorder;
  EXPECT_EQ(engine_service.LevelFail("Level_01_03", 4, {{"time_elapsed", 12.5f}}),
            EngineAnalytics::Result::kSent);
  EXPECT_EQ(engine_service.LevelComplete("", 4, {{"time_elapsed", 1.0f}}), EngineAnalytics::Result::kRefused);
  engine_service.CustomEvent("secret_found", {{"secret_name", std::string("cave")}, {"time_elapsed", 3.25f}});
  ASSERT_EQ(record.events.size(), 2u);
  EXPECT_EQ(record.events[0], (AnalyticsEvent{"engine", "level_fail", nlohmann::json::parse(R"([
    {"name": "time_elapsed", "type": "float", "value": 12.5},
    {"name": "level_name", "type": "string", "value": "Level_01_03"},
    {"name": "level_index", "type": "int64", "value": 4}])")}));
  EXPECT_EQ(record.events[1].name, "secret_found");
  EXPECT_EQ(record.events[1].parameters.size(), 2u) << "a custom event is sent as given";
}

TEST_F(AnalyticsTest, TheLocalServiceAppendsOneTypedLinePerEventAndEchoesIt) {
  rt().AddSystem(std::make_unique<LocalAnalytics>(
      std::make_unique<FileDocument>(rt().Options().data_dir, LocalAnalytics::kFileName)));
  auto* mobile = FindService<MobileAnalytics>();
  auto* engine_service = FindService<EngineAnalytics>();
  ASSERT_TRUE(mobile && engine_service) << "the one local service is found under both interfaces";
  mobile->LogEvent(MobileAnalytics::kEventLevelEnd,
                   {{MobileAnalytics::kParameterItemName, std::string("Level_1")}, {"time", int64_t{83}}});
  engine_service->LevelComplete("Level_1", 0, {{"time_elapsed", 83.9f}});
  const auto lines = ReadLines(data_.Str() + "/analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time": "2023-11-14T22:13:20.123Z", "service": "mobile",
    "event": "level_end", "parameters": [{"name": "item_name", "type": "string", "value": "Level_1"},
                                         {"name": "time", "type": "int64", "value": 83}]})"));
  EXPECT_EQ(lines[1]["event"], "level_complete");
  EXPECT_EQ(lines[1]["parameters"][0]["value"], 83.9) << "a float keeps the digits it was given";
  EXPECT_TRUE(Log::Contains("analytics: {\"event\":\"level_end\""));
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceAndEventsGoOnToTheLog) {
  // A directory where the file should be: every append fails.
  std::filesystem::create_directories(data_.Str() + "/analytics.jsonl");
  LocalAnalytics local(std::make_unique<FileDocument>(rt().Options().data_dir, LocalAnalytics::kFileName));
  for (int i = 0; i < 3; ++i)
    local.LogEvent(MobileAnalytics::kEventLogin,
                   {{MobileAnalytics::kParameterMethod, std::string("noauth")}});
  int reports = 0;
  for (const auto& line : Log::Lines()) reports += line.find("cannot append") != std::string::npos;
  EXPECT_EQ(reports, 1);
  int echoed = 0;
  for (const auto& line : Log::Lines()) echoed += line.find("\"event\":\"login\"") != std::string::npos;
  EXPECT_EQ(echoed, 3);
}

}  // namespace
