// Files under the assets directory, found by resource path. Resource paths are case-insensitive:
// files under assets/ are named in lower case and a path is lower-cased before lookup, so
// "Sprites/ui/world_1" finds assets/sprites/ui/world_1.svg. Tests may add virtual files.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

struct TiledMap;

class Resources : public RuntimeSystem {
 public:
  explicit Resources(std::string assets_dir);
  ~Resources() override;

  const std::string& AssetsDir() const { return assets_dir_; }
  /// Extra directories searched after the assets directory (generated files such as sounds).
  void AddSearchDir(std::string dir) { search_dirs_.push_back(std::move(dir)); }

  /// The text of a file given relative to the assets directory, or nothing when it cannot be read.
  std::optional<std::string> ReadText(std::string_view relative) const;
  /// Whether ReadText would find the file.
  bool Exists(std::string_view relative) const;
  /// A file that exists only in memory, seen before the disk (tests and fixtures).
  void AddVirtualFile(std::string relative, std::string text);

  /// The parsed template "ui/finish_menu" (assets/prefabs/ui/finish_menu.json), cached and never null;
  /// an error naming the template when it is missing or malformed.
  Result<const nlohmann::json*> Template(std::string_view path);
  /// The parsed scene file assets/scenes/NAME.json (not cached: scenes are read once per load); an error
  /// naming the scene when it is missing or malformed.
  Result<nlohmann::json> SceneFile(std::string_view name) const;
  /// `text`, read from the map file `path`, parsed (ReadTiledMap). The last map parsed is kept with its
  /// text and handed out again while the file reads the same, so that reloading a level parses nothing;
  /// the lines its parse logged are logged again. Failures are not kept.
  Result<std::shared_ptr<const TiledMap>> ParsedMap(const std::string& path, std::string text);

  /// Full path of the first existing file for `resource_path` with one of `extensions` (".svg"), or "".
  std::string Locate(std::string_view resource_path,
                     std::initializer_list<std::string_view> extensions) const;
  /// Lower-cases a resource path.
  static std::string Normalise(std::string_view resource_path);

 private:
  std::string assets_dir_;
  std::vector<std::string> search_dirs_;
  std::map<std::string, std::string, std::less<>> virtual_files_;
  std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> templates_;
  // The last map parsed: its path, the text it was parsed from, and what came of it.
  std::string map_path_, map_text_;
  std::shared_ptr<const TiledMap> map_;
};

}  // namespace engine
