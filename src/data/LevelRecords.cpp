#include "src/data/LevelRecords.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"

namespace sparkroll {
namespace {

using nlohmann::json;
using Records = std::map<std::string, LevelRecord, std::less<>>;

// Far more than seventeen levels need; a larger file is not one this game wrote.
constexpr size_t kMaxRecordsFileBytes = 1 << 20;

bool ValidTime(double time) {
  return std::isfinite(time) && time >= 0 && time <= std::numeric_limits<float>::max();
}

// The records in `bytes`, or why they are not a records file: every entry must hold a time and a spark
// count in range, or the whole file counts as broken.
engine::Result<Records> Decode(const std::vector<uint8_t>& bytes) {
  const json document = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (document.is_discarded()) return engine::Error{"is not JSON"};
  if (!document.is_object() || !document.contains("levels") || !document["levels"].is_object())
    return engine::Error{"holds no \"levels\" object"};
  Records records;
  for (const auto& [code, entry] : document["levels"].items()) {
    const engine::Error bad_entry{"has a bad entry for \"" + code + "\""};
    if (!entry.is_object()) return bad_entry;
    const auto time = entry.find("best_time");
    const auto sparks = entry.find("most_sparks");
    if (time == entry.end() || !time->is_number() || !ValidTime(time->get<double>())) return bad_entry;
    if (sparks == entry.end() || !sparks->is_number_integer()) return bad_entry;
    const int64_t count = sparks->get<int64_t>();
    if (count < 0 || count > std::numeric_limits<int32_t>::max()) return bad_entry;
    records[code] = {time->get<float>(), static_cast<int32_t>(count)};
  }
  return records;
}

}  // namespace

void LevelRecords::Load(const std::string& directory) {
  path_ = (directory.empty() ? std::string() : directory + "/") + kFileName;
  records_.clear();
  if (!engine::Files().Exists(path_)) return;
  const engine::Result<std::vector<uint8_t>> bytes = engine::ReadFile(path_, kMaxRecordsFileBytes);
  if (!bytes) return engine::MoveAside(path_, "Records file", bytes.error());
  engine::Result<Records> loaded = Decode(*bytes);
  if (!loaded) return engine::MoveAside(path_, "Records file", path_ + " " + loaded.error());
  records_ = std::move(*loaded);
}

const LevelRecord* LevelRecords::Find(std::string_view code) {
  const auto it = records_.find(code);
  return it == records_.end() ? nullptr : &it->second;
}

RecordImprovement LevelRecords::Offer(std::string_view code, float time, int32_t sparks) {
  if (!ValidTime(time) || sparks < 0) return {};
  auto it = records_.find(code);
  if (it == records_.end()) {
    records_.emplace(std::string(code), LevelRecord{time, sparks});
    Save();
    return {};
  }
  LevelRecord& record = it->second;
  RecordImprovement improved;
  improved.time = time < record.best_time;
  improved.sparks = sparks > record.most_sparks;
  if (improved.time) record.best_time = time;
  if (improved.sparks) record.most_sparks = sparks;
  if (improved.Any()) Save();
  return improved;
}

const std::string& LevelRecords::Path() {
  return path_;
}

// A failed write keeps the records in memory for this run; the file keeps its earlier content.
void LevelRecords::Save() {
  json levels = json::object();
  for (const auto& [code, record] : records_)
    levels[code] = {{"best_time", record.best_time}, {"most_sparks", record.most_sparks}};
  const std::string text = json{{"levels", levels}}.dump(2) + "\n";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  if (const engine::Status replaced = engine::ReplaceFile(path_, bytes); !replaced)
    engine::Log::Error("Records not written to " + path_ + ": " + replaced.error());
}

}  // namespace sparkroll
