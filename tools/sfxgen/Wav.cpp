/*
 * Assembles the whole file in memory, header first and then samples, and writes it in one call, so
 * success is judged once at the end.
 */
#include "tools/sfxgen/Wav.h"

#include <fstream>
#include <string_view>

namespace sfxgen {
namespace {

void Put(std::vector<char>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

// Emits the lowest byte first by shifting, so host byte order plays no part: 44100 in 4 bytes is
// 44 AC 00 00 in hex.
void PutLe(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sample_rate) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  const auto rate = static_cast<std::uint32_t>(sample_rate);

  std::vector<char> out;
  out.reserve(44 + data_bytes);
  Put(out, "RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
  PutLe(out, 36 + data_bytes, 4);
  Put(out, "WAVE");
  Put(out, "fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // integer PCM
  PutLe(out, kChannels, 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * kChannels * kBytesPerSample, 4);
  PutLe(out, kChannels * kBytesPerSample, 2);
  PutLe(out, 8 * kBytesPerSample, 2);
  Put(out, "data");
  PutLe(out, data_bytes, 4);
  for (std::int16_t s : samples) PutLe(out, static_cast<std::uint16_t>(s), 2);

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Flushing exposes errors still held in the buffer. A failed open also ends here as false, since
  // the stream stays in its failed state.
  return static_cast<bool>(file.flush());
}

}  // namespace sfxgen
