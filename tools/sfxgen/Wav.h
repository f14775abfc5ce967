#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sfxgen {

/// Writes a canonical 44-byte-header RIFF/WAVE file: PCM, 16-bit, mono, `sample_rate` Hz, little-endian
/// whatever the host. Returns false when the file cannot be written completely.
bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sample_rate);

}  // namespace sfxgen
