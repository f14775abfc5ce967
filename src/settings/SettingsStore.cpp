/*
 * Reads the settings from disk, keeps one copy for the process and passes it on to input, sound
 * and window. Load resets the shared State, then fills it from the file or leaves the defaults;
 * Apply pushes that state out; Change replaces the settings, applies them and writes them. The
 * folder given to Load decides where Write puts the file, so a change made before Load stays in
 * memory. A read that fails in the storage sets writes_held, which stops Write until the next
 * Load.
 */
#include "src/settings/SettingsStore.h"

#include <filesystem>
#include <span>
#include <system_error>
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
  bool writes_held = false;  // the file could not be read: it stays as it is this run
};

State& Store() {
  // Built on first use, so callers do not depend on the order in which static objects of different
  // files are set up.
  static State state;
  return state;
}

// Moves the settings file of `from` to `to` (an earlier version kept it in the data folder), once:
// never over a file already at `to`. Across file systems it is copied, then removed.
void MoveFromEarlierFolder(const std::string& from, const std::string& to) {
  engine::FileSystem& files = engine::Files();
  if (from.empty() || from == to || files.Exists(to) || !files.Exists(from)) return;
  std::error_code ec;
  // A rename does not create missing folders, so the target's is made first; the error code keeps
  // a file system error from being thrown.
  std::filesystem::create_directories(engine::DirectoryOf(to), ec);
  int error = files.Rename(from, to);
  if (error == EXDEV) {
    const engine::Result<std::vector<uint8_t>> bytes = engine::ReadFile(from, kMaxFileBytes + 1);
    // A failed read becomes a Status too, so the one check below covers both reading and writing.
    const engine::Status copied =
        bytes ? engine::ReplaceFile(to, *bytes) : engine::Status(engine::Error{bytes.error()});
    if (!copied) {
      engine::Log::Warning("settings: cannot move '" + from + "' to '" + to + "': " + copied.error() +
                           "; it is read where it is");
      return;
    }
    // Only after the copy is in place, so a failed copy leaves the old file where it was.
    error = files.Remove(from);
  } else if (error) {
    engine::Log::Warning("settings: cannot move '" + from + "' to '" + to + "' (" +
                         std::generic_category().message(error) + ")");
    return;
  }
  engine::Log::Info("settings: moved '" + from + "' to '" + to + "'");
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

}  // namespace

void SettingsStore::Start(const std::string& folder, const std::string& earlier_folder) {
  Load(folder, earlier_folder);
  Apply();
}

void SettingsStore::Load(const std::string& folder, const std::string& earlier_folder) {
  State& state = Store();
  state = State{};
  state.dir = folder;
  if (folder.empty()) return;
  const std::string path = Path();
  if (!earlier_folder.empty()) MoveFromEarlierFolder(earlier_folder + "/" + kFileName, path);
  if (!engine::Files().Exists(path)) {
    engine::Log::Info("settings: no " + std::string(kFileName) + " yet; using the defaults");
    return;
  }
  // The limit passed is 65537, one over kMaxFileBytes, so the size check below can tell a file
  // that is too large from one of exactly 65536 bytes.
  const engine::Result<std::vector<uint8_t>> read = engine::ReadFile(path, kMaxFileBytes + 1);
  // Must come before the general failure below: the contents may still be good when the storage
  // fails, so the file is neither moved aside nor replaced by a later Change.
  if (!read && engine::IsStorageError(read.error_code())) {
    state.writes_held = true;
    engine::Log::Warning("settings: " + read.error() +
                         "; using the defaults for this run and leaving the file as it is");
    return;
  }
  if (!read) {
    engine::MoveAside(path, "settings:", read.error() + "; using the defaults");
    return;
  }
  const std::vector<uint8_t>& bytes = *read;
  if (bytes.size() > kMaxFileBytes) {
    engine::MoveAside(
        path, "settings:",
        "'" + path + "' is larger than " + std::to_string(kMaxFileBytes) + " bytes; using the defaults");
    return;
  }
  // With exceptions turned off, bad text gives a discarded value instead of a throw.
  const nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::MoveAside(path, "settings:",
                      "'" + path + "' is " + (json.is_discarded() ? "not JSON" : "not a JSON object") +
                          "; using the defaults");
    return;
  }
  std::vector<std::string> problems;
  // The file stays in place; the next Change writes the whole record and so replaces the broken
  // entries.
  state.settings = SettingsFromJson(json, problems);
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
    if (auto* music = runtime.GetSystem<engine::MusicSystem>())
      music->SetVolume(s.music_volume, s.music_muted);
  }
  if (engine::AppHost* app = engine::App::Host()) {
    app->SetFullscreen(s.fullscreen);
    app->SetFrameRate(FramesPerSecond(s.frame_rate));
  }
}

bool SettingsStore::Write() {
  const std::string path = Path();
  // With no folder or a held file the answer is false without a log line, and the settings live on
  // in memory.
  if (path.empty() || Store().writes_held) return false;
  const std::string text = SettingsToJson(Store().settings).dump(2) + "\n";
  // A view, not a copy: text must outlive the ReplaceFile call.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (const engine::Status replaced = engine::ReplaceFile(path, bytes); !replaced) {
    engine::Log::Warning("settings: cannot write '" + path + "': " + replaced.error());
    return false;
  }
  return true;
}

}  // namespace sparkroll
