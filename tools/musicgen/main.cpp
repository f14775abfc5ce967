// musicgen SCORE OUT.ogg [--report]: renders a score (format: tools/musicgen/Score.h) as a seamless
// stereo loop and writes it as Ogg Vorbis. The build runs it once per theme; --report also prints the
// loop's length and levels. Exit status 0 on success, 1 when the score is wrong or the file cannot be
// written, 2 on a usage error.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "tools/musicgen/Mix.h"
#include "tools/musicgen/Ogg.h"
#include "tools/musicgen/Score.h"

namespace {

// Quality on libvorbis's scale: synthesised voices stay clean at the low end, and four themes fit the
// soundtrack's two megabytes.
constexpr float kQuality = 0.0f;

double ToDbfs(double level) {
  return level > 0.0 ? 20.0 * std::log10(level) : -INFINITY;
}

}  // namespace

int main(int argc, char** argv) {
  bool report = false;
  std::vector<std::string_view> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--report")
      report = true;
    else
      paths.push_back(arg);
  }
  if (paths.size() != 2 || paths[0].starts_with("-") || paths[1].starts_with("-")) {
    std::fprintf(stderr, "usage: musicgen SCORE OUT.ogg [--report]\n");
    return 2;
  }
  const std::filesystem::path score_path(paths[0]);
  const std::filesystem::path out_path(paths[1]);
  try {
    const musicgen::Score score = musicgen::ReadScore(score_path);
    const std::vector<double> loop = musicgen::RenderLoop(score);
    std::error_code error;
    if (out_path.has_parent_path()) std::filesystem::create_directories(out_path.parent_path(), error);
    if (!musicgen::WriteOggVorbis(out_path, loop, sfxgen::kSampleRate, kQuality,
                                  score_path.stem().string())) {
      std::fprintf(stderr, "musicgen: cannot write %s\n", out_path.c_str());
      return 1;
    }
    if (report) {
      double peak = 0.0;
      for (double s : loop) peak = std::max(peak, std::abs(s));
      std::printf("%-8s %6.2f s  peak %6.2f dBFS  active RMS %6.2f dBFS  %7ju bytes\n",
                  score_path.stem().c_str(), static_cast<double>(loop.size() / 2) / sfxgen::kSampleRate,
                  ToDbfs(peak), ToDbfs(sfxgen::ActiveRms(loop)),
                  static_cast<std::uintmax_t>(std::filesystem::file_size(out_path)));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "musicgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
