// Large SVG art rasterised once and kept between runs: a level's background takes nanosvg 50 to 150 ms
// at window size, most of a launch, while reading its pixels back takes about a millisecond. Entries
// live in $XDG_CACHE_HOME/<game>/art (or ~/.cache/<game>/art), one raw 32-bit file per picture
// and size, in the pixel format it was kept in, keyed by the source path and checked against the source's
// size and modification time. Any entry that does not read back exactly is ignored and rasterised again. The
// folder is kept under kMaxBytes by dropping the oldest entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

class RasterCache {
 public:
  /// Pictures smaller than this rasterise in well under a millisecond; they are not kept.
  static constexpr int64_t kMinPixels = 256 * 256;
  static constexpr uintmax_t kMaxBytes = 64u << 20;

  /// The cache folder of this user for the game named `game_name`; empty when neither XDG_CACHE_HOME
  /// nor HOME is set.
  static std::filesystem::path DefaultDirectory(const std::string& game_name);

  /// `directory` empty: the cache is off (Load misses, Store does nothing).
  explicit RasterCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

  /// The pixels of `svg` rasterised at width × height, as a new surface in the format they were kept
  /// in, which the caller frees; nullptr when no valid entry exists.
  SDL_Surface* Load(const std::string& svg, int width, int height) const;
  /// Keeps `surface` (32-bit formats as they are, others as ARGB8888) as the picture of `svg` at its
  /// size. Failures are silent: the cache only ever saves time.
  void Store(const std::string& svg, SDL_Surface* surface) const;

 private:
  std::filesystem::path EntryPath(const std::string& svg, int width, int height) const;
  void Trim() const;

  std::filesystem::path directory_;
};

}  // namespace engine
