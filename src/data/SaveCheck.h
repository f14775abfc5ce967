// The save's check file ("data.vqx.sum" beside the save): the CRC-32 and length of each save file the
// game last left in place, the current one first, then its backup. The save's own bytes are fixed by
// its format, so the check lives beside it; a save that matches no line was changed after the game
// wrote it (a flipped bit, a cut), and its backup is used instead when that one matches.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace sparkroll {

/// What the check file knows of one save file.
struct SaveFingerprint {
  uint32_t crc = 0;
  uint64_t size = 0;

  bool operator==(const SaveFingerprint&) const = default;
};

/// Largest check file read; a real one is two short lines.
constexpr size_t kMaxSaveCheckBytes = 256;

/// The fingerprint of the file content `bytes`.
SaveFingerprint FingerprintOf(std::span<const uint8_t> bytes);
/// The check file holding `fingerprints`, one line each: "crc32 <8 hex digits> <size>".
std::vector<uint8_t> EncodeSaveCheck(const std::vector<SaveFingerprint>& fingerprints);
/// The fingerprints of a check file; fails, saying why, on anything EncodeSaveCheck does not write.
engine::Result<std::vector<SaveFingerprint>> DecodeSaveCheck(std::span<const uint8_t> bytes);
/// Whether `bytes` is one of the files `fingerprints` describe.
bool Matches(const std::vector<SaveFingerprint>& fingerprints, std::span<const uint8_t> bytes);

}  // namespace sparkroll
