// The file operations a save needs, behind a seam: tests put a double here that fails any step or
// stops the sequence after a given step, as a killed process would.
// Every operation returns 0 on success or an errno value.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sparkroll {

class SaveFileSystem {
 public:
  virtual ~SaveFileSystem() = default;

  /// True when anything (file, directory, dangling link) is at `path`.
  virtual bool Exists(const std::string& path) = 0;
  /// Reads at most `max_bytes` from the start of the regular file at `path` into `out`.
  virtual int ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) = 0;
  /// Creates `path`, or truncates it when present, for writing; sets `fd`.
  virtual int CreateFile(const std::string& path, int& fd) = 0;
  /// Writes all of `bytes` to `fd`; a short write is retried, never reported as success.
  virtual int WriteAll(int fd, std::span<const uint8_t> bytes) = 0;
  /// Flushes `fd` to storage.
  virtual int Sync(int fd) = 0;
  /// Closes `fd`; `fd` is released even when an error is returned.
  virtual int Close(int fd) = 0;
  /// Atomically puts `from` at `to`, replacing what was there.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  /// Removes the file at `path`; nothing there counts as success.
  virtual int Remove(const std::string& path) = 0;
  /// Flushes the entries of the directory at `path`, so that renames inside it survive power loss.
  virtual int SyncDirectory(const std::string& path) = 0;
};

/// The real file system.
class PosixSaveFileSystem final : public SaveFileSystem {
 public:
  bool Exists(const std::string& path) override;
  int ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) override;
  int CreateFile(const std::string& path, int& fd) override;
  int WriteAll(int fd, std::span<const uint8_t> bytes) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int SyncDirectory(const std::string& path) override;
};

// Steps shared by the files the game keeps in its data directory (the save, the level records).

/// Creates (or truncates) `path`, writes all of `bytes` and flushes them to storage. Returns 0, or the
/// errno value of the first step that failed, named in `failed_step` ("writing <path>"); a file that
/// failed may be left behind for the caller to remove.
int WriteFlushedFile(SaveFileSystem& files, const std::string& path, std::span<const uint8_t> bytes,
                     std::string& failed_step);
/// Replaces the file at `path` whole: `bytes` go flushed to "<path>.tmp", which is renamed over `path`,
/// so a crash leaves the old or the new file; on failure the temporary file is removed and `path` is
/// untouched. Returns 0 or the errno value of the step named in `failed_step`. The caller flushes the
/// directory when the rename must survive power loss.
int ReplaceFile(SaveFileSystem& files, const std::string& path, std::span<const uint8_t> bytes,
                std::string& failed_step);
/// Moves the unreadable file at `path` to the first free "<path>.badN", never over an earlier one, and
/// says so in one log line that calls the file `what` ("save file").
void MoveAside(SaveFileSystem& files, const std::string& path, std::string_view what);
/// The directory part of `path`: "." for a bare name, "/" for a file in the root.
std::string DirectoryOf(const std::string& path);

}  // namespace sparkroll
