// sfxgen OUT_DIR [--report]: writes the game's sound effects as WAV files into OUT_DIR (created if
// missing). The build runs it; --report also prints each clip's length and levels for a quick check by
// eye. Exit status 0 on success, 1 when a file cannot be written, 2 on a usage error.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/sfxgen/Effects.h"
#include "tools/sfxgen/Synth.h"
#include "tools/sfxgen/Wav.h"

namespace {

double ToDbfs(double level) {
  return level > 0.0 ? 20.0 * std::log10(level) : -INFINITY;
}

// Figures are taken from the 16-bit samples actually written, with full scale at 32768.
void Report(std::string_view name, const std::vector<std::int16_t>& pcm) {
  std::vector<double> back(pcm.size());
  std::transform(pcm.begin(), pcm.end(), back.begin(), [](std::int16_t s) { return s / 32768.0; });
  double peak = 0.0;
  for (double s : back) peak = std::max(peak, std::abs(s));
  std::printf("%-11.*s %6.3f s  peak %6.2f dBFS  active RMS %6.2f dBFS\n", static_cast<int>(name.size()),
              name.data(), static_cast<double>(pcm.size()) / sfxgen::kSampleRate, ToDbfs(peak),
              ToDbfs(sfxgen::ActiveRms(back)));
}

}  // namespace

int main(int argc, char** argv) {
  bool report = false;
  std::filesystem::path out_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--report") {
      report = true;
    } else if (out_dir.empty() && !arg.starts_with("-")) {
      out_dir = arg;
    } else {
      out_dir.clear();
      break;
    }
  }
  if (out_dir.empty()) {
    std::fprintf(stderr, "usage: sfxgen OUT_DIR [--report]\n");
    return 2;
  }

  std::error_code error;
  std::filesystem::create_directories(out_dir, error);
  for (const sfxgen::Effect& effect : sfxgen::Effects()) {
    const std::vector<std::int16_t> pcm = sfxgen::ToPcm16(sfxgen::Render(effect));
    const std::filesystem::path path = out_dir / (std::string(effect.name) + ".wav");
    if (!sfxgen::WriteWav(path, pcm, sfxgen::kSampleRate)) {
      std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
      return 1;
    }
    if (report) Report(effect.name, pcm);
  }
  return 0;
}
