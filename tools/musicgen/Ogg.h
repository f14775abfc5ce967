#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace musicgen {

/// Every stream gets this serial number, so that the same samples give the same file, byte for byte.
constexpr int kStreamSerial = 0x53504b52;  // "SPKR"

/// Encodes interleaved stereo samples (full scale 1.0) as Ogg Vorbis at `quality` (libvorbis's VBR
/// scale, -0.1..1) and writes the file. The only comment is the title; nothing varies between runs.
/// Returns false when the encoder refuses the settings or the file cannot be written completely.
bool WriteOggVorbis(const std::filesystem::path& path, const std::vector<double>& stereo, int sample_rate,
                    float quality, const std::string& title);

}  // namespace musicgen
