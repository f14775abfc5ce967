// Rasterised art kept between runs: an entry gives back exactly the pixels stored, and anything that
// would make it wrong (a changed source, another size, a cut file) is a miss, never a wrong picture.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/platform/sdl/RasterCache.h"
#include "support/Deadline.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kSide = 300;  // above the size worth keeping

// The folder carries the process id, so test processes running side by side don't disturb each
// other, and TearDown empties it between tests of one process. SetUp leaves the cache's own
// subfolder uncreated: making it is left to Store, which lets a test check that nothing was kept.
struct RasterCacheTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("raster_cache_" + std::to_string(::getpid()));
  fs::path svg = dir / "art.svg";
  RasterCache cache{dir / "cache"};

  void SetUp() override {
    fs::create_directories(dir);
    WriteSource("<svg/>");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Replaces the whole file; the temporary stream closes at the end of the statement, so the text
  // is on disk before the next call looks at it.
  void WriteSource(const std::string& text) { std::ofstream(svg, std::ios::binary) << text; }

  // A picture with varied colours and the same half-transparent alpha throughout; the caller frees
  // it. The product wraps at 32 bits and the shift clears its top byte, so the alpha stays 0x80:
  // pixel 1 is 0x9E3779B1 >> 8 = 0x9E3779, stored as 0x809E3779.
  static SDL_Surface* Picture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < kSide * kSide; ++i) px[i] = 0x80000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    return s;
  }
  // Decodes through the surface's own format and pitch, so two surfaces with different channel
  // orders can be compared. Pixel 1 of Picture, held as ABGR 0x809E3779, reads as 0x8079379E. It
  // handles 32-bit surfaces only.
  static Uint32 ArgbAt(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
    return static_cast<Uint32>(a) << 24 | static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
  }
  // Meaningful only while the cache holds a single entry: with several it returns whichever is
  // listed last, with none an empty path. The cache folder must exist, or the iterator throws.
  fs::path OnlyEntry() const {
    fs::path found;
    for (const auto& e : fs::directory_iterator(dir / "cache")) found = e.path();
    return found;
  }
};

TEST_F(RasterCacheTest, GivesBackThePixelsStored) {
  SDL_Surface* picture = Picture();
  cache.Store(svg.string(), picture);
  SDL_Surface* loaded = cache.Load(svg.string(), kSide, kSide);
  ASSERT_NE(loaded, nullptr);
  for (int y = 0; y < kSide; y += 7)
    for (int x = 0; x < kSide; x += 5)
      ASSERT_EQ(ArgbAt(loaded, x, y), ArgbAt(picture, x, y)) << x << "," << y;
  SDL_FreeSurface(loaded);
  SDL_FreeSurface(picture);
}

TEST_F(RasterCacheTest, AnythingThatWouldMakeTheEntryWrongIsAMiss) {
  // Each function spoils one thing after a good entry has been stored, so a miss can be put down
  // to that change alone.
  const std::vector<std::pair<const char*, std::function<void(RasterCacheTest&)>>> cases = {
      {"the source changed", [](RasterCacheTest& t) { t.WriteSource("<svg width=\"2\"/>"); }},
      {"the entry is cut short", [](RasterCacheTest& t) { fs::resize_file(t.OnlyEntry(), 1000); }},
      {"the entry has a tail",
       [](RasterCacheTest& t) { std::ofstream(t.OnlyEntry(), std::ios::app) << "x"; }},
      {"the entry is garbage", [](RasterCacheTest& t) { std::ofstream(t.OnlyEntry()) << "not pixels"; }},
      {"the source is gone", [](RasterCacheTest& t) { fs::remove(t.svg); }},
      {"the entry is a pipe",
       [](RasterCacheTest& t) {
         const fs::path entry = t.OnlyEntry();
         fs::remove(entry);
         ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
       }},
      {"the entry is a link to a good one",
       [](RasterCacheTest& t) {
         // The linked file keeps its valid contents, so only the link itself can be the reason for
         // a miss.
         const fs::path entry = t.OnlyEntry();
         fs::rename(entry, t.dir / "elsewhere");
         fs::create_symlink(t.dir / "elsewhere", entry);
       }},
  };
  for (const auto& [name, spoil] : cases) {
    SCOPED_TRACE(name);
    // Clears what the previous case left, so that OnlyEntry finds just the new entry, and restores
    // the source, which a case may have changed or removed.
    fs::remove_all(dir / "cache");
    WriteSource("<svg/>");
    SDL_Surface* picture = Picture();
    cache.Store(svg.string(), picture);
    SDL_FreeSurface(picture);
    spoil(*this);
    // Opening a pipe for reading normally blocks until a writer comes, hence the time limit around
    // the load.
    EXPECT_EQ(testing_support::WithinSeconds(10, [&] { return cache.Load(svg.string(), kSide, kSide); }),
              nullptr);
  }
  EXPECT_EQ(cache.Load((dir / "other.svg").string(), kSide, kSide), nullptr);
  WriteSource("<svg/>");
  SDL_Surface* picture = Picture();
  cache.Store(svg.string(), picture);
  SDL_FreeSurface(picture);
  EXPECT_EQ(cache.Load(svg.string(), kSide, kSide + 1), nullptr) << "another size";
}

TEST_F(RasterCacheTest, SmallPicturesAreNotKeptAndTheFolderStaysUnderItsLimit) {
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  cache.Store(svg.string(), small);
  SDL_FreeSurface(small);
  // A picture too small to keep doesn't even create the folder.
  EXPECT_FALSE(fs::exists(dir / "cache"));

  // An old entry that alone fills the folder is dropped when a new one comes in.
  fs::create_directories(dir / "cache");
  const fs::path old = dir / "cache/old.argb";
  // The file has to exist before resize_file can grow it to the full limit; one byte is enough for
  // that.
  std::ofstream(old).put('x');
  fs::resize_file(old, RasterCache::kMaxBytes);
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24));
  SDL_Surface* picture = Picture();
  cache.Store(svg.string(), picture);
  SDL_FreeSurface(picture);
  EXPECT_FALSE(fs::exists(old));
  SDL_Surface* loaded = cache.Load(svg.string(), kSide, kSide);
  // Making room must not remove the entry just stored.
  EXPECT_NE(loaded, nullptr);
  SDL_FreeSurface(loaded);
}

TEST(SvgSize, DeclaredSizesAreReadAndOthersRasterisedToLearnThem) {
  const fs::path dir = fs::temp_directory_path() / ("svg_size_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* svg;
    int width, height;
  };
  // With no width or height the viewBox gives the size, 40 by 10. Millimetres convert at 96 pixels
  // an inch: 10 / 25.4 * 96 = 37.8, so about 38.
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="128" viewBox="0 0 64 128"/>)", 64, 128},
      {R"(<?xml version="1.0"?><svg width="30px" height="20px"><rect width="30" height="20"/></svg>)", 30,
       20},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 10"><rect width="40" height="10"/></svg>)",
       40, 10},
      {R"(<svg width="10mm" height="10mm" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)", 38, 38},
  };
  auto backend = CreateSurfaceBackend();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    // Every case reuses this path with one backend, so a size remembered by path alone would fail
    // from the second case on.
    const fs::path file = dir / "a.svg";
    std::ofstream(file) << c.svg;
    int w = 0, h = 0;
    ASSERT_TRUE(backend->ImageSize(file.string(), w, h));
    EXPECT_NEAR(w, c.width, 1);
    EXPECT_NEAR(h, c.height, 1);
  }
  fs::remove_all(dir);
}

}  // namespace
