// Checks the sound effects the build synthesised, read back from the WAV files themselves with a reader
// of its own, so a fault in the writer or the level maths shows up as it would in the game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ClipBounds {
  const char* name;
  double min_s;
  double max_s;
};

// How long each effect may be: the frequent ones short, the win a proper flourish.
constexpr ClipBounds kClips[] = {
    {"jump", 0.10, 0.25},  {"bonus", 0.20, 0.60},   {"checkpoint", 0.30, 0.90}, {"die", 0.40, 1.00},
    {"pause", 0.15, 0.40}, {"unpause", 0.15, 0.40}, {"win", 1.00, 1.50},        {"bounced", 0.08, 0.20},
};

// The interface sounds: far shorter than any effect, so that a quick run through a menu stays light.
constexpr ClipBounds kInterfaceClips[] = {{"click", 0.02, 0.08}, {"tick", 0.01, 0.05}};

std::vector<ClipBounds> EveryClip() {
  std::vector<ClipBounds> all(std::begin(kClips), std::end(kClips));
  all.insert(all.end(), std::begin(kInterfaceClips), std::end(kInterfaceClips));
  return all;
}

constexpr int kRate = 44100;
constexpr double kFullScale = 32768.0;

double Db(double level) {
  return 20.0 * std::log10(level);
}

std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// Reads a RIFF/WAVE file; returns the samples only when it is integer PCM, 16-bit, mono, 44100 Hz and
// every chunk size agrees with the file's length.
std::optional<std::vector<double>> ReadPcm16Mono(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(file), {}};
  auto tag = [&](std::size_t at, const char* t) {
    return b.size() >= at + 4 && std::equal(t, t + 4, &b[at]);
  };
  if (!tag(0, "RIFF") || !tag(8, "WAVE") || Le(b, 4, 4) != b.size() - 8) return std::nullopt;
  bool format_ok = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::size_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) return std::nullopt;
    if (tag(at, "fmt ")) {
      format_ok = size >= 16 && Le(b, at + 8, 2) == 1 && Le(b, at + 10, 2) == 1 &&
                  Le(b, at + 12, 4) == kRate && Le(b, at + 16, 4) == 2 * kRate && Le(b, at + 20, 2) == 2 &&
                  Le(b, at + 22, 2) == 16;
    } else if (tag(at, "data")) {
      if (!format_ok || size % 2 != 0 || at + 8 + size != b.size()) return std::nullopt;
      std::vector<double> samples(size / 2);
      for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(Le(b, at + 8 + 2 * i, 2)) / kFullScale;
      }
      return samples;
    }
    at += 8 + size + size % 2;
  }
  return std::nullopt;
}

// What a listener would notice about a clip. Loudness and pitch are taken over its active part: the
// 10 ms windows within 20 dB of the loudest one.
struct Measures {
  double duration_s = 0.0;
  double peak = 0.0;
  double mean = 0.0;
  double active_rms = 0.0;
  double zero_crossings_hz = 0.0;   // a rough pitch/brightness figure
  double early_crossings_hz = 0.0;  // ...over the first third of the active span
  double late_crossings_hz = 0.0;   // ...and over the last third
};

double CrossingsHz(const std::vector<double>& x, std::size_t begin, std::size_t end) {
  int crossings = 0;
  for (std::size_t i = begin + 1; i < end; ++i) crossings += (x[i - 1] < 0.0) != (x[i] < 0.0);
  return crossings / 2.0 / (static_cast<double>(end - begin) / kRate);
}

Measures Measure(const std::vector<double>& x) {
  Measures m;
  m.duration_s = static_cast<double>(x.size()) / kRate;
  for (double s : x) m.peak = std::max(m.peak, std::abs(s));
  m.mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());

  constexpr std::size_t kWindow = kRate / 100;
  std::vector<double> power;
  for (std::size_t begin = 0; begin < x.size(); begin += kWindow) {
    const std::size_t end = std::min(begin + kWindow, x.size());
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += x[i] * x[i];
    power.push_back(sum / static_cast<double>(end - begin));
  }
  const double threshold = *std::max_element(power.begin(), power.end()) / 100.0;
  double sum = 0.0;
  std::size_t count = 0, first = x.size(), last = 0;
  for (std::size_t w = 0; w < power.size(); ++w) {
    if (power[w] < threshold) continue;
    const std::size_t begin = w * kWindow, end = std::min(begin + kWindow, x.size());
    for (std::size_t i = begin; i < end; ++i) sum += x[i] * x[i];
    count += end - begin;
    first = std::min(first, begin);
    last = std::max(last, end);
  }
  m.active_rms = std::sqrt(sum / static_cast<double>(count));
  const std::size_t third = (last - first) / 3;
  m.zero_crossings_hz = CrossingsHz(x, first, last);
  m.early_crossings_hz = CrossingsHz(x, first, first + third);
  m.late_crossings_hz = CrossingsHz(x, last - third, last);
  return m;
}

fs::path ClipPath(const std::string& name) {
  return fs::path(SPARKROLL_SOUNDS_DIR) / (name + ".wav");
}

// Every clip, measured once for the whole suite.
const std::map<std::string, Measures>& AllMeasures() {
  static const std::map<std::string, Measures> measures = [] {
    std::map<std::string, Measures> out;
    for (const ClipBounds& clip : EveryClip()) {
      if (auto samples = ReadPcm16Mono(ClipPath(clip.name)); samples && !samples->empty()) {
        out[clip.name] = Measure(*samples);
      }
    }
    return out;
  }();
  return measures;
}

const Measures& MeasuresOf(const std::string& name) {
  const auto it = AllMeasures().find(name);
  if (it == AllMeasures().end()) {
    ADD_FAILURE() << ClipPath(name) << " is missing or not a 16-bit mono 44100 Hz PCM WAV file";
    static const Measures kNone;
    return kNone;
  }
  return it->second;
}

void PrintTo(const ClipBounds& clip, std::ostream* out) {
  *out << clip.name;
}

class EachClip : public testing::TestWithParam<ClipBounds> {};

TEST_P(EachClip, IsAShortCleanPcm16MonoClip) {
  const ClipBounds& clip = GetParam();
  const auto samples = ReadPcm16Mono(ClipPath(clip.name));
  ASSERT_TRUE(samples && !samples->empty()) << ClipPath(clip.name);
  const Measures m = Measure(*samples);

  EXPECT_GE(m.duration_s, clip.min_s);
  EXPECT_LE(m.duration_s, clip.max_s);
  EXPECT_LE(Db(m.peak), -1.0);
  // A DC offset costs headroom and thumps when the clip starts or stops.
  EXPECT_LT(std::abs(m.mean), 0.002);
  // Starting or stopping away from silence is heard as a click.
  constexpr std::size_t kEdge = kRate / 1000;
  const double edge_limit = std::pow(10.0, -30.0 / 20.0);
  for (std::size_t i = 0; i < kEdge; ++i) {
    EXPECT_LT(std::abs((*samples)[i]), edge_limit) << "sample " << i;
    EXPECT_LT(std::abs((*samples)[samples->size() - 1 - i]), edge_limit) << "sample " << i << " from the end";
  }
  const double end_limit = std::pow(10.0, -60.0 / 20.0);
  EXPECT_LE(std::abs(samples->front()), end_limit);
  EXPECT_LE(std::abs(samples->back()), end_limit);
}

INSTANTIATE_TEST_SUITE_P(SoundClips, EachClip, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<ClipBounds>& param_info) {
                           return std::string(param_info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(InterfaceSounds, EachClip, testing::ValuesIn(kInterfaceClips),
                         [](const testing::TestParamInfo<ClipBounds>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Heard on every button and highlight, so they sit well under the quietest effect.
TEST(SoundClips, InterfaceSoundsSitUnderTheEffects) {
  for (const ClipBounds& ui : kInterfaceClips)
    for (const ClipBounds& effect : kClips)
      EXPECT_LT(Db(MeasuresOf(ui.name).active_rms), Db(MeasuresOf(effect.name).active_rms) - 4.0)
          << ui.name << " against " << effect.name;
}

TEST(SoundClips, ActiveLoudnessIsMatched) {
  double sum_db = 0.0;
  for (const ClipBounds& clip : kClips) sum_db += Db(MeasuresOf(clip.name).active_rms);
  const double mean_db = sum_db / static_cast<double>(std::size(kClips));
  for (const ClipBounds& clip : kClips) {
    EXPECT_NEAR(Db(MeasuresOf(clip.name).active_rms), mean_db, 3.0) << clip.name;
  }
}

// The landing plays on every touch-down, so it must carry the least sound of all.
TEST(SoundClips, BounceIsTheSoftest) {
  const Measures& bounce = MeasuresOf("bounced");
  auto energy = [](const Measures& m) { return m.active_rms * m.active_rms * m.duration_s; };
  for (const ClipBounds& clip : kClips) {
    if (std::string(clip.name) == "bounced") continue;
    const Measures& other = MeasuresOf(clip.name);
    EXPECT_LT(bounce.duration_s, other.duration_s) << clip.name;
    EXPECT_LE(bounce.active_rms, other.active_rms) << clip.name;
    EXPECT_LT(energy(bounce), energy(other)) << clip.name;
  }
}

TEST(SoundClips, PitchMovesTheWayTheActionDoes) {
  struct Direction {
    const char* name;
    bool rises;
  };
  for (const Direction& d : {Direction{"pause", false}, Direction{"unpause", true}, Direction{"jump", true},
                             Direction{"die", false}}) {
    const Measures& m = MeasuresOf(d.name);
    const double ratio = m.late_crossings_hz / m.early_crossings_hz;
    if (d.rises) {
      EXPECT_GT(ratio, 1.2) << d.name;
    } else {
      EXPECT_LT(ratio, 1.0 / 1.2) << d.name;
    }
  }
}

// Two clips count as different when they differ clearly in length, in brightness, or in the way their
// pitch moves.
TEST(SoundClips, EveryPairIsDistinct) {
  auto log_ratio = [](double a, double b) { return std::abs(std::log(a / b)); };
  auto contour = [](const Measures& m) { return std::log(m.late_crossings_hz / m.early_crossings_hz); };
  const double clear = std::log(1.25);
  for (std::size_t i = 0; i < std::size(kClips); ++i) {
    for (std::size_t j = i + 1; j < std::size(kClips); ++j) {
      const Measures& a = MeasuresOf(kClips[i].name);
      const Measures& b = MeasuresOf(kClips[j].name);
      const bool distinct = log_ratio(a.duration_s, b.duration_s) >= clear ||
                            log_ratio(a.zero_crossings_hz, b.zero_crossings_hz) >= clear ||
                            std::abs(contour(a) - contour(b)) >= 2.0 * std::log(1.2);
      EXPECT_TRUE(distinct) << kClips[i].name << " and " << kClips[j].name << " sound alike";
    }
  }
}

int ExitStatus(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// A rebuild must not change a single byte, or every build would look like new content.
TEST(SoundClips, GeneratorRepeatsByteForByte) {
  const fs::path dir = fs::path(testing::TempDir()) / "sfxgen_repeat";
  fs::remove_all(dir);
  ASSERT_EQ(ExitStatus(std::string(SFXGEN_PATH) + " '" + dir.string() + "'"), 0);
  for (const ClipBounds& clip : EveryClip()) {
    const std::vector<char> built = Bytes(ClipPath(clip.name));
    EXPECT_FALSE(built.empty()) << clip.name;
    EXPECT_TRUE(built == Bytes(dir / (std::string(clip.name) + ".wav"))) << clip.name;
  }
  fs::remove_all(dir);
}

TEST(SoundClips, GeneratorRefusesBadArguments) {
  const std::string tool = SFXGEN_PATH;
  EXPECT_EQ(ExitStatus(tool + " 2>/dev/null"), 2);
  EXPECT_EQ(ExitStatus(tool + " --bogus /tmp 2>/dev/null"), 2);
  EXPECT_EQ(ExitStatus(tool + " /dev/null/sounds 2>/dev/null"), 1);
}

}  // namespace
