/*
 * Finds and reads content files, and keeps the parsed templates and the last parsed map. ReadText
 * looks at the virtual files before the disk, and Template and SceneFile both read through it.
 * Locate goes its own way: it checks the disk alone, in the assets directory and then the search
 * directories.
 */
#include "engine/content/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/TiledMap.h"
#include "engine/core/Log.h"

namespace engine {

Resources::Resources(std::string assets_dir) : assets_dir_(std::move(assets_dir)) {}
Resources::~Resources() = default;

std::string Resources::Normalise(std::string_view resource_path) {
  std::string s(resource_path);
  // The lambda takes unsigned char because tolower is undefined for the negative values a plain
  // char can have.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The path is used as written; a caller that wants case-insensitive lookup normalises it first, as
// Template does.
std::optional<std::string> Resources::ReadText(std::string_view relative) const {
  if (auto it = virtual_files_.find(relative); it != virtual_files_.end()) return it->second;
  // Paths come from our own content, but never let one climb out of the assets directory.
  if (relative.find("..") != std::string_view::npos) return std::nullopt;
  std::ifstream in(std::filesystem::path(assets_dir_) / std::string(relative), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Resources::Exists(std::string_view relative) const {
  if (virtual_files_.find(relative) != virtual_files_.end()) return true;
  if (relative.find("..") != std::string_view::npos) return false;
  // With an error code, a failing file system query reads as "not there" instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(assets_dir_) / std::string(relative), ec);
}

void Resources::AddVirtualFile(std::string relative, std::string text) {
  // Drops the parse of the old text, so that the next Template call reads the new one. Pointers
  // Template gave out for this file are invalid from here on.
  templates_.erase(relative);
  virtual_files_[std::move(relative)] = std::move(text);
}

Result<const nlohmann::json*> Resources::Template(std::string_view path) {
  // "UI/Finish_Menu" becomes "prefabs/ui/finish_menu.json", which is the key in the cache as well
  // as the file to read.
  const std::string file = "prefabs/" + Normalise(path) + ".json";
  if (auto it = templates_.find(file); it != templates_.end()) return it->second.get();
  auto text = ReadText(file);
  if (!text) return Error{"template '" + std::string(path) + "' not found (" + file + ")"};
  // The false turns exceptions off: malformed text comes back as a discarded value, tested below.
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object())
    return Error{"template '" + std::string(path) + "' is not a JSON object"};
  auto& slot = templates_[file];
  slot = std::make_unique<nlohmann::json>(std::move(parsed));
  return slot.get();
}

Result<nlohmann::json> Resources::SceneFile(std::string_view name) const {
  auto text = ReadText("scenes/" + std::string(name) + ".json");
  if (!text) return Error{"scene '" + std::string(name) + "' could not be read"};
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object())
    return Error{"scene '" + std::string(name) + "' is not a JSON object"};
  return parsed;
}

Result<std::shared_ptr<const TiledMap>> Resources::ParsedMap(const std::string& path, std::string text) {
  // Compares the whole text, so an edited file is parsed again even under the same path.
  if (map_ && path == map_path_ && text == map_text_) {
    // As the parse would have: whoever reads the log after a load sees the same lines each time.
    for (const TiledLogLine& line : map_->log) Log::Write(line.level, line.text);
    return map_;
  }
  // The map is named after its file: "maps/level1.tmx" gives "level1".
  Result<TiledMap> parsed = ReadTiledMap(text, std::filesystem::path(path).stem().string());
  if (!parsed) return Error{parsed.error()};
  // Replaces the kept map; whoever still holds the previous one keeps it alive through its shared
  // pointer.
  map_ = std::make_shared<const TiledMap>(std::move(*parsed));
  map_path_ = path;
  map_text_ = std::move(text);
  return map_;
}

std::string Resources::Locate(std::string_view resource_path,
                              std::initializer_list<std::string_view> extensions) const {
  const std::string base = Normalise(resource_path);
  if (base.find("..") != std::string::npos) return {};
  std::vector<const std::string*> dirs{&assets_dir_};
  for (const auto& d : search_dirs_) dirs.push_back(&d);
  std::error_code ec;
  // The directory counts before the extension: a file in the assets directory with the last
  // extension wins over one in a search directory with the first.
  for (const std::string* dir : dirs)
    for (std::string_view ext : extensions) {
      auto p = std::filesystem::path(*dir) / (base + std::string(ext));
      if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
  return {};
}

}  // namespace engine
