/*
 * Turns events of both analytics interfaces into one common shape, with each parameter carrying
 * its name, type and value. Level events pass through LevelEvent, which checks and completes the
 * table before the virtual Send; custom events go straight to Send. In the local service, LogEvent
 * and Send both describe their event and hand it to Write, which logs it and then appends it to
 * the file if there is one.
 */
#include "engine/services/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <span>

#include "engine/core/Clock.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A float goes into the JSON with the digits it was given ("83.9"), not those of its double widening.
nlohmann::json FloatJson(float value) {
  // Passing false turns parse exceptions off, so text that is not JSON gives a discarded value
  // instead of a throw.
  return nlohmann::json::parse(ShortestFloatText(value), nullptr, false);
}

// The JSON library reads a braced list of pairs that each start with a string as an object, not as
// an array.
nlohmann::json Parameter(std::string_view name, const char* type, nlohmann::json value) {
  return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

std::string UtcTimestamp() {
  const auto now = Clock::Now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps its sign, so a clock set before 1970 gives a negative one; adding 1000
  // below brings -250 to 750.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  // The tm fields count years from 1900 and months from 0, so 124 and 0 print as 2024-01.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis < 0 ? millis + 1000 : millis));
  return text;
}

}  // namespace

AnalyticsEvent DescribeMobileEvent(std::string_view event,
                                   const std::vector<AnalyticsParameter>& parameters) {
  AnalyticsEvent out{"mobile", std::string(event)};
  for (const auto& p : parameters) {
    if (const auto* s = std::get_if<std::string>(&p.value))
      out.parameters.push_back(Parameter(p.name, "string", *s));
    else
      out.parameters.push_back(Parameter(p.name, "int64", std::get<int64_t>(p.value)));
  }
  return out;
}

AnalyticsEvent DescribeEngineEvent(std::string_view event, const AnalyticsTable& table) {
  AnalyticsEvent out{"engine", std::string(event)};
  for (const auto& [key, value] : table) {
    // The variant has three alternatives, so once integer and float are ruled out the std::get for
    // the string cannot throw.
    if (const auto* i = std::get_if<int64_t>(&value))
      out.parameters.push_back(Parameter(key, "int64", *i));
    else if (const auto* f = std::get_if<float>(&value))
      out.parameters.push_back(Parameter(key, "float", FloatJson(*f)));
    else
      out.parameters.push_back(Parameter(key, "string", std::get<std::string>(value)));
  }
  return out;
}

EngineAnalytics::Result EngineAnalytics::LevelComplete(std::string_view level_name, int32_t level_index,
                                                       AnalyticsTable table) {
  return LevelEvent("level_complete", level_name, level_index, std::move(table));
}

EngineAnalytics::Result EngineAnalytics::LevelFail(std::string_view level_name, int32_t level_index,
                                                   AnalyticsTable table) {
  return LevelEvent("level_fail", level_name, level_index, std::move(table));
}

EngineAnalytics::Result EngineAnalytics::CustomEvent(std::string_view event, AnalyticsTable table) {
  // Nothing is checked here, not even an empty event name. The result says that the event was
  // handed to Send, not that it was delivered.
  Send(event, table);
  return Result::kSent;
}

EngineAnalytics::Result EngineAnalytics::LevelEvent(std::string_view event, std::string_view level_name,
                                                    int32_t level_index, AnalyticsTable table) {
  if (level_name.empty()) {
    Log::Warning("analytics: " + std::string(event) + " refused: the level name is empty");
    return Result::kRefused;
  }
  // Appended after the caller's entries. The table is a list, so a "level_name" the caller already
  // put in stays and the key then appears twice.
  table.emplace_back("level_name", std::string(level_name));
  table.emplace_back("level_index", static_cast<int64_t>(level_index));
  Send(event, table);
  return Result::kSent;
}

void LocalAnalytics::LogEvent(std::string_view event, const std::vector<AnalyticsParameter>& parameters) {
  Write(DescribeMobileEvent(event, parameters));
}

void LocalAnalytics::Send(std::string_view event, const AnalyticsTable& table) {
  Write(DescribeEngineEvent(event, table));
}

void LocalAnalytics::Write(const AnalyticsEvent& event) {
  const nlohmann::json line = {{"time", UtcTimestamp()},
                               {"service", event.service},
                               {"event", event.name},
                               {"parameters", event.parameters}};
  const std::string text = line.dump();
  // Logged before the file is tried, so the event is on the log even when the append fails.
  Log::Info("analytics: " + text);
  if (!file_) return;
  const std::string row = text + "\n";
  const Status written = file_->Append(std::span(reinterpret_cast<const uint8_t*>(row.data()), row.size()));
  // The flag is never reset, so later failures stay silent, yet each new event still tries the
  // append.
  if (!written && !write_error_reported_) {
    write_error_reported_ = true;
    Log::Warning("analytics: cannot append to " + file_->Name() + " (" + written.error() +
                 "; reported once); events that cannot be written stay on the log");
  }
}

std::vector<AnalyticsEvent> AnalyticsRecord::Named(std::string_view name) const {
  std::vector<AnalyticsEvent> out;
  for (const auto& e : events)
    if (e.name == name) out.push_back(e);
  return out;
}

}  // namespace engine
