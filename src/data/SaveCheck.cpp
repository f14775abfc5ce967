/*
 * Computes a CRC-32 and length for a block of bytes, and converts lists of such pairs to and from
 * text lines. Decoding is all or nothing: one bad line fails the whole list. Matching recomputes
 * the pair for the given bytes and accepts an equal entry at any position.
 */
#include "src/data/SaveCheck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace sparkroll {
namespace {

// The reflected CRC-32 of zlib and PNG: it catches every single-bit and burst error up to 32 bits.
std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Each step shifts out one bit, so eight steps give the effect of one whole byte, which lets
    // FingerprintOf advance a byte at a time.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// Parses all of `text` as a number in `base`.
template <typename T>
bool ParseWhole(std::string_view text, int base, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

SaveFingerprint FingerprintOf(std::span<const uint8_t> bytes) {
  static const std::array<uint32_t, 256> kTable = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (const uint8_t byte : bytes) c = kTable[(c ^ byte) & 0xFF] ^ (c >> 8);
  // Empty input leaves `c` at its starting value, so its fingerprint is CRC 0 with size 0.
  return {c ^ 0xFFFFFFFFu, bytes.size()};
}

std::vector<uint8_t> EncodeSaveCheck(const std::vector<SaveFingerprint>& fingerprints) {
  std::string text;
  for (const SaveFingerprint& f : fingerprints) {
    char line[48];
    // The longest line is 6 + 8 + 1 + 20 + 1 = 36 characters plus the terminator, so it fits in
    // 48.
    std::snprintf(line, sizeof line, "crc32 %08x %llu\n", f.crc, static_cast<unsigned long long>(f.size));
    text += line;
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

engine::Result<std::vector<SaveFingerprint>> DecodeSaveCheck(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<SaveFingerprint> fingerprints;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return engine::Error{"its last line is cut short"};
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    SaveFingerprint f;
    // The prefix fills 0 to 5, the hex digits 6 to 13, the space 14, and the size starts at 15, so
    // 16 is the shortest line. The length test must come first, because the later ones index into
    // the line.
    if (line.size() < 16 || line.substr(0, 6) != "crc32 " || line[14] != ' ' ||
        !ParseWhole(line.substr(6, 8), 16, f.crc) || !ParseWhole(line.substr(15), 10, f.size))
      return engine::Error{"holds a line that is not \"crc32 <hex> <size>\""};
    fingerprints.push_back(f);
  }
  if (fingerprints.empty()) return engine::Error{"is empty"};
  return fingerprints;
}

bool Matches(const std::vector<SaveFingerprint>& fingerprints, std::span<const uint8_t> bytes) {
  return std::find(fingerprints.begin(), fingerprints.end(), FingerprintOf(bytes)) != fingerprints.end();
}

}  // namespace sparkroll
