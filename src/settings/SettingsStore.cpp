#include "src/settings/SettingsStore.h"

#include <span>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicSystem.h"
#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"
#include "engine/input/Input.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Runtime.h"

namespace sparkroll {
namespace {

// Far beyond any real settings file; a bigger one is not read.
constexpr size_t kMaxFileBytes = 64 * 1024;

struct State {
  GameSettings settings;
  std::string dir;
};

State& Store() {
  static State state;
  return state;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

}  // namespace

void SettingsStore::Start(const std::string& data_dir) {
  Load(data_dir);
  Apply();
}

void SettingsStore::Load(const std::string& data_dir) {
  State& state = Store();
  state.dir = data_dir;
  state.settings = {};
  if (data_dir.empty()) return;
  const std::string path = Path();
  if (!engine::Files().Exists(path)) {
    engine::Log::Info("settings: no " + std::string(kFileName) + " yet; using the defaults");
    return;
  }
  const engine::Result<std::vector<uint8_t>> read = engine::ReadFile(path, kMaxFileBytes + 1);
  if (!read) {
    engine::Log::Warning("settings: " + read.error() + "; using the defaults");
    return;
  }
  const std::vector<uint8_t>& bytes = *read;
  std::vector<std::string> problems;
  if (bytes.size() > kMaxFileBytes) {
    problems.push_back("larger than " + std::to_string(kMaxFileBytes) + " bytes");
  } else {
    const nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded())
      problems.push_back("not JSON");
    else
      state.settings = SettingsFromJson(json, problems);
  }
  if (!problems.empty())
    engine::Log::Warning("settings: '" + path + "': " + Join(problems) + "; using the defaults for that");
}

const GameSettings& SettingsStore::Current() {
  return Store().settings;
}

std::string SettingsStore::Path() {
  const State& state = Store();
  return state.dir.empty() ? std::string() : state.dir + "/" + kFileName;
}

bool SettingsStore::Change(const GameSettings& settings) {
  Store().settings = settings;
  Apply();
  return Write();
}

void SettingsStore::Apply() {
  const GameSettings& s = Store().settings;
  if (engine::Runtime::HasCurrent()) {
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.GetInput().SetBindings(s.bindings);
    if (auto* audio = runtime.GetSystem<engine::AudioSystem>()) audio->SetVolume(s.effects_volume, s.muted);
    if (auto* music = runtime.GetSystem<engine::MusicSystem>()) music->SetVolume(s.music_volume, s.music_muted);
  }
  if (engine::AppHost* app = engine::App::Host()) {
    app->SetFullscreen(s.fullscreen);
    app->SetFrameRate(FramesPerSecond(s.frame_rate));
  }
}

bool SettingsStore::Write() {
  const std::string path = Path();
  if (path.empty()) return false;
  const std::string text = SettingsToJson(Store().settings).dump(2) + "\n";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (const engine::Status replaced = engine::ReplaceFile(path, bytes); !replaced) {
    engine::Log::Warning("settings: cannot write '" + path + "': " + replaced.error());
    return false;
  }
  return true;
}

}  // namespace sparkroll
