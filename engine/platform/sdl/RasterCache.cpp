#include "engine/platform/sdl/RasterCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/files/FileSystem.h"
#include "engine/files/Folders.h"
#include "engine/files/SafeFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'P', 'K', 'A', 'R', 'T', '2', '\n'};

// Written and read as raw memory, so a change to the fields or their order needs a new kMagic;
// otherwise entries already on disk would be read under the wrong layout.
struct Header {
  char magic[8];
  uint64_t source_size;
  int64_t source_time;  // the source's modification time, in the file clock's ticks
  uint32_t width, height;
  uint32_t format;  // an SDL pixel format of 4 bytes a pixel
  uint32_t path_length;
};

// On false the outputs must not be used: a failed file_size has already overwritten size with its
// error value.
bool SourceStamp(const std::string& svg, uint64_t& size, int64_t& time) {
  std::error_code ec;
  size = fs::file_size(svg, ec);
  if (ec) return false;
  const auto stamp = fs::last_write_time(svg, ec);
  if (ec) return false;
  time = static_cast<int64_t>(stamp.time_since_epoch().count());
  return true;
}

}  // namespace

fs::path RasterCache::DefaultDirectory(const std::string& game_name) {
  return CacheFolder(game_name + "/art");
}

fs::path RasterCache::EntryPath(const std::string& svg, int width, int height) const {
  char name[64];
  // The hash only shortens the path into a file name, such as 16 hex digits followed by
  // "-1280x720.argb". Two paths may share a hash, which is why Load also compares the stored path.
  std::snprintf(name, sizeof name, "%016zx-%dx%d.argb", std::hash<std::string>{}(svg), width, height);
  return directory_ / name;
}

SDL_Surface* RasterCache::Load(const std::string& svg, int width, int height) const {
  if (directory_.empty()) return nullptr;
  uint64_t size = 0;
  int64_t time = 0;
  if (!SourceStamp(svg, size, time)) return nullptr;
  const fs::path entry = EntryPath(svg, width, height);
  if (!Files().Exists(entry)) return nullptr;
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  const size_t expected = sizeof(Header) + svg.size() + row_bytes * static_cast<size_t>(height);
  // One byte more than an entry of this size holds, so that a longer file is told apart.
  const Result<std::vector<uint8_t>> bytes = ReadFile(entry, expected + 1);
  if (!bytes || bytes->size() != expected) return nullptr;
  Header h{};
  std::memcpy(&h, bytes->data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.source_size != size || h.source_time != time ||
      h.width != static_cast<uint32_t>(width) || h.height != static_cast<uint32_t>(height) ||
      h.path_length != svg.size() || std::memcmp(bytes->data() + sizeof h, svg.data(), svg.size()) != 0)
    return nullptr;
  if (SDL_BYTESPERPIXEL(h.format) != 4 || SDL_ISPIXELFORMAT_FOURCC(h.format)) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, h.format);
  if (!surface) return nullptr;
  const uint8_t* pixels = bytes->data() + sizeof h + svg.size();
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                pixels + static_cast<size_t>(y) * row_bytes, row_bytes);
  std::error_code ec;
  fs::last_write_time(entry, fs::file_time_type::clock::now(), ec);  // recently used: trimmed last
  return surface;
}

void RasterCache::Store(const std::string& svg, SDL_Surface* surface) const {
  if (directory_.empty() || static_cast<int64_t>(surface->w) * surface->h < kMinPixels) return;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  if (!SourceStamp(svg, h.source_size, h.source_time)) return;
  h.width = static_cast<uint32_t>(surface->w);
  h.height = static_cast<uint32_t>(surface->h);
  h.path_length = static_cast<uint32_t>(svg.size());
  const bool as_is = surface->format->BytesPerPixel == 4 && !surface->format->palette;
  SDL_Surface* pixels = as_is ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!pixels) return;
  h.format = pixels->format->format;
  const size_t row_bytes = static_cast<size_t>(pixels->w) * 4;
  std::vector<uint8_t> bytes(sizeof h + svg.size() + row_bytes * static_cast<size_t>(pixels->h));
  std::memcpy(bytes.data(), &h, sizeof h);
  std::memcpy(bytes.data() + sizeof h, svg.data(), svg.size());
  for (int y = 0; y < pixels->h; ++y)
    std::memcpy(bytes.data() + sizeof h + svg.size() + static_cast<size_t>(y) * row_bytes,
                static_cast<const uint8_t*>(pixels->pixels) + static_cast<ptrdiff_t>(y) * pixels->pitch,
                row_bytes);
  if (pixels != surface) SDL_FreeSurface(pixels);
  std::error_code ec;
  fs::create_directories(directory_, ec);
  // Replaced whole, so a reader never sees half an entry; a failed write only costs a rasterisation.
  if (!ReplaceFile(EntryPath(svg, surface->w, surface->h), bytes)) return;
  Trim();
}

void RasterCache::Trim() const {
  struct Entry {
    fs::file_time_type time;
    uintmax_t size;
    fs::path path;
  };
  std::vector<Entry> entries;
  uintmax_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const uintmax_t size = it->file_size(ec);
    const auto time = it->last_write_time(ec);
    if (ec) continue;
    entries.push_back({time, size, it->path()});
    total += size;
  }
  // Every regular file in the folder counts towards the total, temporary ones included.
  if (total <= kMaxBytes) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
  // Oldest first, until the total fits: at 70 MiB with the oldest files 4 and 3 MiB, both go and
  // 63 MiB remain. A file that cannot be removed still counts, so the loop moves on to the next.
  for (const Entry& e : entries) {
    if (total <= kMaxBytes) break;
    if (fs::remove(e.path, ec)) total -= e.size;
  }
}

}  // namespace engine
