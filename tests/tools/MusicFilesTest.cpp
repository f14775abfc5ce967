// Checks the themes the build rendered, read back as Ogg pages with a reader of its own: each is one
// stereo Vorbis stream at 44100 Hz, a loop of one to two minutes, the whole soundtrack within its two
// megabytes, and the generator repeats itself byte for byte and names the line of a mistake.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of this run's own: the suite of another build may run these tests at the same time.
fs::path FreshDir(const std::string& name) {
  std::string path = testing::TempDir() + name + "-XXXXXX";
  return mkdtemp(path.data()) ? fs::path(path) : fs::path();
}

constexpr const char* kThemes[] = {"menu", "world1", "world2", "world3"};
constexpr std::uintmax_t kSoundtrackBytes = 2 * 1024 * 1024;

std::vector<unsigned char> Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::uint64_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

struct Stream {
  int channels = 0;
  std::uint32_t rate = 0;
  std::uint64_t frames = 0;  // the last page's granule position
  std::size_t pages = 0;
};

// Walks the pages; returns the stream only when every page is well formed, all share one serial
// number, the first carries the Vorbis identification header and the last ends the stream.
std::optional<Stream> ReadOggVorbis(const fs::path& path) {
  const std::vector<unsigned char> b = Bytes(path);
  Stream s;
  std::optional<std::uint64_t> serial;
  bool ended = false;
  for (std::size_t at = 0; at < b.size();) {
    if (ended || b.size() < at + 27 || std::string(b.begin() + at, b.begin() + at + 4) != "OggS" ||
        b[at + 4] != 0)
      return std::nullopt;
    const std::size_t segments = b[at + 26];
    if (b.size() < at + 27 + segments) return std::nullopt;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
    const std::size_t body_at = at + 27 + segments;
    if (b.size() < body_at + body) return std::nullopt;
    if (serial && *serial != Le(b, at + 14, 4)) return std::nullopt;
    serial = Le(b, at + 14, 4);
    if (s.pages == 0) {
      if (body < 16 || std::string(b.begin() + body_at, b.begin() + body_at + 7) != "\x01vorbis")
        return std::nullopt;
      s.channels = b[body_at + 11];
      s.rate = static_cast<std::uint32_t>(Le(b, body_at + 12, 4));
    }
    s.frames = Le(b, at + 6, 8);
    ended = (b[at + 5] & 0x04) != 0;
    ++s.pages;
    at = body_at + body;
  }
  if (!ended) return std::nullopt;
  return s;
}

fs::path ThemePath(const std::string& theme) {
  return fs::path(SPARKROLL_MUSIC_DIR) / (theme + ".ogg");
}

int ExitStatus(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Music, EachThemeIsAStereoVorbisLoopOfOneToTwoMinutesAndAllFitTheBudget) {
  std::uintmax_t total = 0;
  for (const char* theme : kThemes) {
    const auto stream = ReadOggVorbis(ThemePath(theme));
    ASSERT_TRUE(stream) << ThemePath(theme) << " is missing or not one whole Ogg Vorbis stream";
    EXPECT_EQ(stream->channels, 2) << theme;
    EXPECT_EQ(stream->rate, 44100u) << theme;
    const double seconds = static_cast<double>(stream->frames) / stream->rate;
    EXPECT_GE(seconds, 60.0) << theme;
    EXPECT_LE(seconds, 120.0) << theme;
    total += fs::file_size(ThemePath(theme));
  }
  EXPECT_LE(total, kSoundtrackBytes);
}

// A rebuild must not change a single byte, or every build would look like new content.
TEST(Music, GeneratorRepeatsByteForByte) {
  const fs::path out = FreshDir("musicgen_repeat") / "world3.ogg";
  ASSERT_FALSE(out.parent_path().empty());
  const std::string score = std::string(SPARKROLL_SCORES_DIR) + "/world3.score";
  ASSERT_EQ(ExitStatus(std::string(MUSICGEN_PATH) + " '" + score + "' '" + out.string() + "'"), 0);
  const std::vector<unsigned char> built = Bytes(ThemePath("world3"));
  EXPECT_FALSE(built.empty());
  EXPECT_TRUE(built == Bytes(out));
  fs::remove_all(out.parent_path());
}

TEST(Music, GeneratorNamesTheLineOfAMistakeAndRefusesBadArguments) {
  const fs::path dir = FreshDir("musicgen_errors");
  ASSERT_FALSE(dir.empty());
  struct Case {
    const char* what;
    const char* score;
    const char* line;
  };
  const Case cases[] = {
      {"a note outside the key", "key C major\nform A\ninstrument p\nsection A 1\np | c4 f#4 g4 c5 |\n",
       ":5:"},
      {"a bar too many", "form A\ninstrument p\nsection A 1\np | c4 | d4 |\n", ":4:"},
      {"a hold after a rest", "form A\ninstrument p\nsection A 1\n\np | . - c4 d4 |\n", ":5:"},
      {"an unknown section", "form A B\ninstrument p\nsection A 1\np | c4 |\n", "section 'B'"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "bad.score") << c.score;
    const std::string command = std::string(MUSICGEN_PATH) + " '" + (dir / "bad.score").string() + "' '" +
                                (dir / "bad.ogg").string() + "' 2>'" + (dir / "err").string() + "'";
    EXPECT_EQ(ExitStatus(command), 1) << c.what;
    const std::vector<unsigned char> err = Bytes(dir / "err");
    EXPECT_NE(std::string(err.begin(), err.end()).find(c.line), std::string::npos) << c.what;
  }
  EXPECT_EQ(ExitStatus(std::string(MUSICGEN_PATH) + " 2>/dev/null"), 2);
  fs::remove_all(dir);
}

}  // namespace
