// Reading and replacing the files the game keeps, through the file system in place (Files()): a
// replaced file goes flushed to a temporary file of a fresh name beside it, is renamed over the old one
// and its directory is flushed, so a crash leaves the old or the new file, never half of one. A
// temporary file is always a new file (never a path that was there, a planted link included), and
// nothing is read or appended through a link or from anything but a regular file. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// The first `max_bytes` of the regular file at `path` (a longer file is cut there). Fails with
/// "<path> cannot be read (<reason>)" and the system's error number as the code; nothing at `path`
/// fails too, so ask Files().Exists first where that is a normal case.
Result<std::vector<uint8_t>> ReadFile(const std::string& path, size_t max_bytes);
/// Whether a ReadFile failure `code` came from the storage (EIO, EACCES, ...), so that the file may be
/// good and must be left alone, rather than from what stands at the path (a link, a directory, a pipe),
/// which no later read will change.
bool IsStorageError(int code);
/// Writes all of `bytes` to a new file of a fresh name beside `path` ("<path>.tmp.<random>") and
/// flushes it; its path is the result. Fails with "<step> failed (<reason>)", the step naming the file
/// ("writing <temp>"), and leaves no temporary file behind.
Result<std::string> WriteTemporaryBeside(const std::string& path, std::span<const uint8_t> bytes);
/// Replaces the file at `path` whole with `bytes`, then flushes the directory. On failure the temporary
/// file is removed and `path` is untouched; the error is WriteTemporaryBeside's, or "renaming <temp>
/// failed (<reason>)". An unflushed directory does not fail the replace: FlushDirectoryOf reports it.
Status ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);
/// Appends `bytes` to the regular file at `path`, creating it when missing. Fails with
/// "appending to <path> failed (<reason>)".
Status AppendToFile(const std::string& path, std::span<const uint8_t> bytes);
/// Flushes the directory holding `path`, so that a rename to `path` survives power loss; says so in
/// one warning line when that fails, since the file itself is in place.
void FlushDirectoryOf(const std::string& path);
/// Moves the unreadable file at `path` to the first free "<path>.badN", never over an earlier one, and
/// says so in one log line, "<what> <why>; moved aside to <target>": `what` calls the file ("Cache file"),
/// `why` is the reader's error, which names the path. False when it is still at `path`.
bool MoveAside(const std::string& path, std::string_view what, const std::string& why);
/// The directory part of `path`: "." for a bare name, "/" for a file in the root.
std::string DirectoryOf(const std::string& path);

}  // namespace engine
