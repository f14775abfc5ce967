// A runtime over a throw-away assets folder, for engine and game tests that build scenes from JSON.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"

namespace testing_support {

/// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }
  /// Writes `text` to `relative`, creating folders.
  void Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

class EngineFixture : public ::testing::Test {
 protected:
  /// Writes the build list and creates the runtime; `scenes` are name → file text.
  void StartRuntime(const std::vector<std::pair<std::string, std::string>>& scenes);
  void WriteTemplate(const std::string& path, const std::string& json) const {
    assets_.Write("prefabs/" + path + ".json", json);
  }
  /// Runs `count` frames of `dt` seconds.
  void Frames(int count, float dt = 1.0f / 60);
  engine::Runtime& rt() { return *runtime_; }

  TempDir assets_;
  TempDir data_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testing_support
