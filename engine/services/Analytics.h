// The two analytics services the game reports to: a mobile analytics service (events with an ordered
// list of string or 64-bit integer parameters, a few predefined names) and the engine's own service
// (standard level events and custom events with a table of number or text values).
//
// Reporting is send-and-forget: nothing here blocks on delivery, throws, or tells the caller whether
// the event arrived. Both services are runtime systems found with FindService<MobileAnalytics>() and
// FindService<EngineAnalytics>(); the application installs the local service behind both, which appends
// one JSON line per event to "analytics.jsonl" in the persistent data directory and echoes it on the
// log. Tests install a RecordingAnalytics instead; a runtime with neither drops its events.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/core/StoredDocument.h"

namespace engine {

/// One parameter of a mobile analytics event.
struct AnalyticsParameter {
  /// The service's predefined name or the game's own.
  std::string name;
  /// A string or a 64-bit integer, the only two kinds the service takes.
  std::variant<std::string, int64_t> value;
};

/// One value of an engine analytics table.
using AnalyticsValue = std::variant<int64_t, float, std::string>;
/// Text keys to values, in the order they were added.
using AnalyticsTable = std::vector<std::pair<std::string, AnalyticsValue>>;

/// An event as the services describe it on the log, in the file and to tests: the service ("mobile" or
/// "engine"), the event name and its parameters in order, each {"name", "type", "value"} with the type
/// "string", "int64" or "float".
struct AnalyticsEvent {
  /// "mobile" or "engine".
  std::string service;
  /// The event name.
  std::string name;
  /// [{"name", "type", "value"}, ...] in the order sent.
  nlohmann::json parameters = nlohmann::json::array();

  bool operator==(const AnalyticsEvent&) const = default;
};

/// A mobile analytics event as it is logged and stored.
AnalyticsEvent DescribeMobileEvent(std::string_view event, const std::vector<AnalyticsParameter>& parameters);
/// An engine analytics event, the table as sent, as it is logged and stored.
AnalyticsEvent DescribeEngineEvent(std::string_view event, const AnalyticsTable& table);

class MobileAnalytics {
 public:
  // The service's predefined names.
  static constexpr const char* kEventLogin = "login";
  static constexpr const char* kEventLevelStart = "level_start";
  static constexpr const char* kEventLevelEnd = "level_end";
  static constexpr const char* kParameterItemName = "item_name";
  static constexpr const char* kParameterMethod = "method";

  virtual ~MobileAnalytics() = default;
  /// Sends the event and forgets it; never throws and never waits for delivery.
  virtual void LogEvent(std::string_view event, const std::vector<AnalyticsParameter>& parameters) = 0;
};

class EngineAnalytics {
 public:
  enum class Result { kSent, kRefused };

  virtual ~EngineAnalytics() = default;
  /// Sends "level_complete" with `table` plus "level_name" and "level_index"; an empty name is refused.
  Result LevelComplete(std::string_view level_name, int32_t level_index, AnalyticsTable table);
  /// Sends "level_fail" with `table` plus "level_name" and "level_index"; an empty name is refused.
  Result LevelFail(std::string_view level_name, int32_t level_index, AnalyticsTable table);
  /// Sends a custom event with `table` as it is.
  Result CustomEvent(std::string_view event, AnalyticsTable table);

 protected:
  /// Delivers one finished event; never throws and never waits for delivery.
  virtual void Send(std::string_view event, const AnalyticsTable& table) = 0;

 private:
  Result LevelEvent(std::string_view event, std::string_view level_name, int32_t level_index,
                    AnalyticsTable table);
};

/// The local service behind both interfaces: one JSON line per event ({"time", "service", "event",
/// "parameters"}) appended to a stored document (for the game, kFileName in the persistent data
/// directory), and a log line. A document that cannot be appended to is reported once; events go on to
/// the log.
class LocalAnalytics final : public RuntimeSystem, public MobileAnalytics, public EngineAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  /// `file`: where the lines go; null: the log only.
  explicit LocalAnalytics(std::unique_ptr<StoredDocument> file) : file_(std::move(file)) {}
  void LogEvent(std::string_view event, const std::vector<AnalyticsParameter>& parameters) override;

 protected:
  void Send(std::string_view event, const AnalyticsTable& table) override;

 private:
  void Write(const AnalyticsEvent& event);
  std::unique_ptr<StoredDocument> file_;
  bool write_error_reported_ = false;
};

/// What a RecordingAnalytics keeps; it outlives the runtimes of a test, so one record spans launches.
struct AnalyticsRecord {
  /// Everything sent so far, oldest first.
  std::vector<AnalyticsEvent> events;
  /// The recorded events named `name`.
  std::vector<AnalyticsEvent> Named(std::string_view name) const;
};

/// The test double: adds every event, in the order sent, across both interfaces, to a record that
/// must outlive it.
class RecordingAnalytics final : public RuntimeSystem, public MobileAnalytics, public EngineAnalytics {
 public:
  explicit RecordingAnalytics(AnalyticsRecord& into) : record_(into) {}

  void LogEvent(std::string_view event, const std::vector<AnalyticsParameter>& parameters) override {
    record_.events.push_back(DescribeMobileEvent(event, parameters));
  }

 protected:
  void Send(std::string_view event, const AnalyticsTable& table) override {
    record_.events.push_back(DescribeEngineEvent(event, table));
  }

 private:
  AnalyticsRecord& record_;
};

}  // namespace engine
