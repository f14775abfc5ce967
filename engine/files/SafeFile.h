// Reading and replacing the files the game keeps, through the file system in place (Files()): a
// replaced file goes flushed to "<path>.tmp", is renamed over the old one and its directory is flushed,
// so a crash leaves the old or the new file, never half of one. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// The first `max_bytes` of the regular file at `path` (a longer file is cut there). Fails with
/// "<path> cannot be read (<reason>)"; nothing at `path` fails too, so ask Files().Exists first where
/// that is a normal case.
Result<std::vector<uint8_t>> ReadFile(const std::string& path, size_t max_bytes);
/// Creates (or truncates) `path`, writes all of `bytes` and flushes them to storage. Fails with
/// "<step> failed (<reason>)", the step naming the file ("writing <path>"); a file that failed may be
/// left behind for the caller to remove.
Status WriteFlushedFile(const std::string& path, std::span<const uint8_t> bytes);
/// Replaces the file at `path` whole with `bytes`, then flushes the directory. On failure the temporary
/// file is removed and `path` is untouched; the error is WriteFlushedFile's, or "renaming <temp> failed
/// (<reason>)". An unflushed directory does not fail the replace: FlushDirectoryOf reports it.
Status ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);
/// Flushes the directory holding `path`, so that a rename to `path` survives power loss; says so in
/// one warning line when that fails, since the file itself is in place.
void FlushDirectoryOf(const std::string& path);
/// Moves the unreadable file at `path` to the first free "<path>.badN", never over an earlier one, and
/// says so in one log line, "<what> <why>; moved aside to <target>": `what` calls the file ("Cache file"),
/// `why` is the reader's error, which names the path.
void MoveAside(const std::string& path, std::string_view what, const std::string& why);
/// The directory part of `path`: "." for a bare name, "/" for a file in the root.
std::string DirectoryOf(const std::string& path);

}  // namespace engine
