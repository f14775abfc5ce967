#include "src/data/LevelRecords.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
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

// The upper bound matters for times read from JSON as double: 1e300 is finite there but does not
// fit the float that stores it.
bool ValidTime(double time) {
  return std::isfinite(time) && time >= 0 && time <= std::numeric_limits<float>::max();
}

// Reads the records file as a stream of JSON events, so that what reads is kept when the rest does
// not: every entry of "levels" that holds a time and a spark count in range becomes a record, every
// other one is named in `problems`, and a syntax fault (a cut, a flipped bit) ends the reading there,
// keeping the entries before it.
class RecordsReader final : public json::json_sax_t {
 public:
  Records records;
  std::vector<std::string> problems;
  // The overflowing number the reading stopped at ("1e400"), as [begin, end) of the text; read again
  // with it as null, so one such value costs only its entry.
  std::optional<std::pair<size_t, size_t>> overflow;

  bool null() override { return Scalar(std::nullopt, std::nullopt); }
  bool boolean(bool) override { return Scalar(std::nullopt, std::nullopt); }
  bool number_integer(number_integer_t value) override { return Scalar(static_cast<double>(value), value); }
  bool number_unsigned(number_unsigned_t value) override {
    return Scalar(static_cast<double>(value),
                  value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                      ? std::optional<int64_t>(static_cast<int64_t>(value))
                      : std::nullopt);
  }
  bool number_float(number_float_t value, const string_t&) override { return Scalar(value, std::nullopt); }
  bool string(string_t&) override { return Scalar(std::nullopt, std::nullopt); }
  bool binary(binary_t&) override { return Scalar(std::nullopt, std::nullopt); }
  bool start_object(size_t) override { return Open(true); }
  bool start_array(size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    if (depth_ == 1) top_key_ = key;
    if (InLevels() && depth_ == 2) code_ = key;
    if (InLevels() && depth_ == 3) field_ = key;
    return true;
  }
  bool parse_error(size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) override {
    if (error.id == 406 && token.size() <= position) {
      overflow.emplace(position - token.size(), position);
      return false;
    }
    problems.push_back("is cut short or damaged near byte " + std::to_string(position));
    return false;
  }
  // After the whole text was read: a file without its "levels" object is reported.
  void Finish() {
    if (!saw_levels_ && problems.empty()) problems.push_back("holds no \"levels\" object");
  }

 private:
  bool InLevels() const { return levels_open_; }
  void LevelsFound(bool object) {
    saw_levels_ = true;
    levels_open_ = object;
    if (!object) problems.push_back("holds no \"levels\" object");
  }

  bool Open(bool object) {
    ++depth_;
    if (depth_ == 2 && top_key_ == "levels") LevelsFound(object);
    if (InLevels() && depth_ == 3) {
      entry_ok_ = object;
      time_.reset();
      sparks_.reset();
    }
    if (InLevels() && depth_ == 4) entry_ok_ = false;
    return true;
  }
  bool Close() {
    if (InLevels() && depth_ == 3) FinishEntry();
    if (depth_ == 2) levels_open_ = false;
    --depth_;
    return true;
  }
  bool Scalar(std::optional<double> number, std::optional<int64_t> integer) {
    if (depth_ == 1 && top_key_ == "levels") LevelsFound(false);
    if (InLevels() && depth_ == 2) problems.push_back("has a bad entry for \"" + code_ + "\"");
    if (InLevels() && depth_ == 3) {
      if (field_ == "best_time") {
        if (number)
          time_ = *number;
        else
          entry_ok_ = false;
      } else if (field_ == "most_sparks") {
        if (integer)
          sparks_ = *integer;
        else
          entry_ok_ = false;
      }
    }
    return true;
  }
  void FinishEntry() {
    if (entry_ok_ && time_ && ValidTime(*time_) && sparks_ && *sparks_ >= 0 &&
        *sparks_ <= std::numeric_limits<int32_t>::max())
      records[code_] = {static_cast<float>(*time_), static_cast<int32_t>(*sparks_)};
    else
      problems.push_back("has a bad entry for \"" + code_ + "\"");
  }

  int depth_ = 0;
  bool saw_levels_ = false;
  bool levels_open_ = false;
  std::string top_key_, code_, field_;
  bool entry_ok_ = false;
  std::optional<double> time_;
  std::optional<int64_t> sparks_;
};

// Every record of `bytes` that reads, and what kept the others from reading.
RecordsReader Decode(const std::vector<uint8_t>& bytes) {
  constexpr int kMaxOverflowsMended = 64;
  std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> mended;
  for (int n = 0;; ++n) {
    RecordsReader reader;
    json::sax_parse(text, &reader);
    if (!reader.overflow || n == kMaxOverflowsMended) {
      reader.Finish();
      reader.problems.insert(reader.problems.begin(), mended.begin(), mended.end());
      return reader;
    }
    const auto [begin, end] = *reader.overflow;
    mended.push_back("holds the number " + text.substr(begin, end - begin) + ", beyond any record");
    text.replace(begin, end - begin, "null");
  }
}

std::string JoinProblems(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += (out.empty() ? "" : ", ") + p;
  return out;
}

}  // namespace

void LevelRecords::Load(const std::string& directory) {
  path_ = (directory.empty() ? std::string() : directory + "/") + kFileName;
  records_.clear();
  writes_held_ = false;
  if (!engine::Files().Exists(path_)) return;
  const engine::Result<std::vector<uint8_t>> bytes = engine::ReadFile(path_, kMaxRecordsFileBytes + 1);
  if (!bytes && engine::IsStorageError(bytes.error_code())) {
    writes_held_ = true;
    engine::Log::Error("Records file " + bytes.error() +
                       "; it is left untouched and no record is kept this run");
    return;
  }
  if (!bytes) {
    engine::MoveAside(path_, "Records file", bytes.error());
    return;
  }
  RecordsReader read = Decode(*bytes);
  if (bytes->size() > kMaxRecordsFileBytes)
    read.problems.insert(read.problems.begin(),
                         "is larger than " + std::to_string(kMaxRecordsFileBytes) + " bytes");
  records_ = std::move(read.records);
  if (read.problems.empty()) return;
  // The damaged file is kept aside whole; the records that read are written back at once.
  const std::string kept = "; " + std::to_string(records_.size()) + " records that read are kept";
  if (engine::MoveAside(path_, "Records file", path_ + " " + JoinProblems(read.problems) + kept) &&
      !records_.empty())
    Save();
}

const LevelRecord* LevelRecords::Find(std::string_view code) {
  const auto it = records_.find(code);
  return it == records_.end() ? nullptr : &it->second;
}

RecordImprovement LevelRecords::Offer(std::string_view code, float time, int32_t sparks) {
  if (!ValidTime(time) || sparks < 0) return {};
  auto it = records_.find(code);
  if (it == records_.end()) {
    // A first finish is stored and saved, yet reported as no improvement because there was nothing
    // to beat.
    records_.emplace(std::string(code), LevelRecord{time, sparks});
    Save();
    return {};
  }
  LevelRecord& record = it->second;
  RecordImprovement improved;
  // Each value is judged alone: against a record of 30 s and 5 sparks, a finish of 28 s with 4
  // sparks leaves 28 s and 5 sparks and reports only the time.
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
  if (writes_held_) return;
  json levels = json::object();
  for (const auto& [code, record] : records_)
    levels[code] = {{"best_time", record.best_time}, {"most_sparks", record.most_sparks}};
  const std::string text = json{{"levels", levels}}.dump(2) + "\n";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  if (const engine::Status replaced = engine::ReplaceFile(path_, bytes); !replaced)
    engine::Log::Error("Records not written to " + path_ + ": " + replaced.error());
}

}  // namespace sparkroll
