// Shared by the save tests: a fixture that gives each test its own data directory and a clean
// SaveSystem, a BSON byte builder written from the file format (independent of libbson), and a file
// system double that fails or stops at a chosen step (from the test support).
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "src/data/DataSave.h"
#include "src/data/SaveSystem.h"
#include "support/FaultFileSystem.h"

namespace sparkroll {

inline void PrintTo(const DataSave& save, std::ostream* out) {
  const auto text = [](const std::optional<std::string>& value) {
    return value ? "\"" + *value + "\"" : std::string("null");
  };
  *out << "{version " << save.version << ", versionMinor " << save.versionMinor << ", sparks " << save.sparks
       << ", lastWinLevelCode " << text(save.lastWinLevelCode) << ", tokenFirebase "
       << text(save.tokenFirebase) << ", levelsFinished ";
  if (!save.levelsFinished) {
    *out << "null";
  } else {
    *out << "{";
    for (const auto& [code, stars] : *save.levelsFinished) *out << code << ":" << stars << " ";
    *out << "}";
  }
  *out << ", lastWinLevelId " << save.lastWinLevelId << "}";
}

namespace test {

using Bytes = std::vector<uint8_t>;

// Little-endian BSON, element by element, as the published format spells it.
class BsonBytes {
 public:
  BsonBytes& Int32(std::string_view key, int32_t value) {
    Head(0x10, key);
    Le32(static_cast<uint32_t>(value));
    return *this;
  }
  BsonBytes& Int64(std::string_view key, int64_t value) {
    Head(0x12, key);
    for (int i = 0; i < 8; ++i)
      body_.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    return *this;
  }
  BsonBytes& Double(std::string_view key, double value) {
    Head(0x01, key);
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    body_.insert(body_.end(), raw, raw + sizeof value);
    return *this;
  }
  BsonBytes& Null(std::string_view key) {
    Head(0x0A, key);
    return *this;
  }
  BsonBytes& String(std::string_view key, std::string_view value) {
    Head(0x02, key);
    Le32(static_cast<uint32_t>(value.size() + 1));
    body_.insert(body_.end(), value.begin(), value.end());
    body_.push_back(0);
    return *this;
  }
  BsonBytes& Document(std::string_view key, const BsonBytes& document) {
    Head(0x03, key);
    const Bytes inner = document.Build();
    body_.insert(body_.end(), inner.begin(), inner.end());
    return *this;
  }
  Bytes Build() const {
    Bytes out;
    const uint32_t length = static_cast<uint32_t>(4 + body_.size() + 1);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    out.insert(out.end(), body_.begin(), body_.end());
    out.push_back(0);
    return out;
  }

 private:
  void Head(uint8_t type, std::string_view key) {
    body_.push_back(type);
    body_.insert(body_.end(), key.begin(), key.end());
    body_.push_back(0);
  }
  void Le32(uint32_t value) {
    for (int i = 0; i < 4; ++i) body_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }

  Bytes body_;
};

// The file the layout prescribes for `save`: seven elements in field order; a null map is written
// as an empty document.
inline Bytes ExpectedSaveBytes(const DataSave& save) {
  BsonBytes levels;
  if (save.levelsFinished)
    for (const auto& [code, stars] : *save.levelsFinished) levels.Int32(code, stars);
  BsonBytes doc;
  doc.Int32("version", save.version).Int32("versionMinor", save.versionMinor).Int32("sparks", save.sparks);
  if (save.lastWinLevelCode)
    doc.String("lastWinLevelCode", *save.lastWinLevelCode);
  else
    doc.Null("lastWinLevelCode");
  if (save.tokenFirebase)
    doc.String("tokenFirebase", *save.tokenFirebase);
  else
    doc.Null("tokenFirebase");
  doc.Document("levelsFinished", levels).Int32("lastWinLevelId", save.lastWinLevelId);
  return doc.Build();
}

inline DataSave Stamped(DataSave save) {
  save.version = 2;
  save.versionMinor = 1;
  return save;
}

inline LevelStarsMap Levels(std::initializer_list<std::pair<const char*, int32_t>> entries) {
  LevelStarsMap map;
  for (const auto& [code, stars] : entries) map.Set(code, stars);
  return map;
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using testing_support::FaultFileSystem;

// Each test gets its own directory; the data directory "files" inside it need not exist, since the
// save lies beside it as "filesdata.vqx".
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "sparkroll-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    engine::SetFileSystem(nullptr);
    SaveSystem::SetDataDirectory(root_ + "/files");
    SaveSystem::Init();
    SaveSystem::dataSave = DataSave{};
    SaveSystem::isFirstStart = false;
  }
  void TearDown() override {
    engine::SetFileSystem(nullptr);
    std::filesystem::remove_all(root_);
  }

  // A new process: a default record, then the start-up load.
  static void Restart() {
    SaveSystem::dataSave = DataSave{};
    SaveSystem::isFirstStart = false;
    SaveSystem::LoadData();
  }
  static std::string SavePath() { return SaveSystem::dataPath; }
  static size_t LogLineCount() { return engine::Log::Lines().size(); }
  // The temporary files left beside the save (none, after any save that ended).
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
      if (entry.path().filename().string().find(".tmp.") != std::string::npos)
        found.push_back(entry.path().filename());
    return found;
  }

  std::string root_;
};

}  // namespace test
}  // namespace sparkroll
