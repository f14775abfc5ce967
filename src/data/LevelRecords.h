// The player's best results per level: the lowest finish time and the most sparks, each kept on its
// own, in "records.json" inside the persistent data directory. Main thread only.
//
// The file is separate from the save so that the save's fixed layout stays exactly as it is. It is
// replaced whole at each new record (written beside it, flushed, renamed over it), so a crash leaves
// the old or the new file. A damaged file is moved aside whole and the entries that still read are
// kept (and written back); a file the storage fails to read is left alone and not written that run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sparkroll {

/// One level's bests; they may come from different finishes.
struct LevelRecord {
  /// Seconds of the fastest finish.
  float best_time = 0;
  /// Sparks of the finish that collected the most.
  int32_t most_sparks = 0;

  bool operator==(const LevelRecord&) const = default;
};

/// What a finish changed in a record that existed before it (a first finish sets both and beats none).
struct RecordImprovement {
  bool time = false;
  bool sparks = false;

  /// Either of the two beat its record.
  bool Any() const { return time || sparks; }
  bool operator==(const RecordImprovement&) const = default;
};

class LevelRecords {
 public:
  /// The file's name inside the data directory.
  static constexpr const char* kFileName = "records.json";

  /// Reads the records of the data directory `directory` (no trailing separator), replacing those in
  /// memory; at start-up, after the save is loaded. No file means no records yet.
  static void Load(const std::string& directory);
  /// The record of `code`, or null before its first finish; valid until the next Offer or Load.
  static const LevelRecord* Find(std::string_view code);
  /// A finish of `code` in `time` seconds with `sparks` collected: keeps whichever of the two beats the
  /// record (a tie does not) and writes the file when anything changed. Says what beat an earlier record.
  static RecordImprovement Offer(std::string_view code, float time, int32_t sparks);
  /// Full path of the file, set by Load.
  static const std::string& Path();

 private:
  static void Save();

  static inline std::string path_;
  static inline bool writes_held_ = false;  // the file could not be read: it stays as it is this run
  static inline std::map<std::string, LevelRecord, std::less<>> records_;
};

}  // namespace sparkroll
