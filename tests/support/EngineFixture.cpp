/*
 * Makes the throw-away folders a test runs in and starts an engine runtime on them. StartRuntime
 * writes the scenes and their build list before it creates the runtime. Frames steps that runtime,
 * so StartRuntime must come first.
 */
#include "support/EngineFixture.h"

#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "support/TestActions.h"

namespace testing_support {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("sparkroll-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing; an exception leaving a
  // destructor would end the program.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
  const auto full = path_ / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << text;
}

void EngineFixture::StartRuntime(const std::vector<std::pair<std::string, std::string>>& scenes) {
  std::string list;
  for (const auto& [name, text] : scenes) {
    assets_.Write("scenes/" + name + ".json", text);
    list += (list.empty() ? "\"" : ", \"") + name + "\"";
  }
  assets_.Write("scenes/build.json", "{\"scenes\": [" + list + "]}");
  // Assigning over a live runtime would build the new one before destroying the old, so the old
  // one goes first.
  runtime_.reset();
  engine::Log::SetQuiet(true);
  engine::Log::Clear();
  runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeOptions{assets_.Str(), data_.Str()});
  runtime_->GetInput().SetActions(test_actions::Table());
}

void EngineFixture::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) runtime_->Frame(dt);
}

}  // namespace testing_support
