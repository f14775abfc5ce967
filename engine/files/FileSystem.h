// The file operations every file the game and the engine keep goes through, behind a seam: tests put a
// double in place that fails any step or stops the sequence after a given step, as a killed process
// would. Every operation returns 0 on success or the system's error number, which the doubles inject.
#pragma once

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// What ReadFile and OpenForAppend return for a pipe, socket or device at the path (Linux's ENXIO
/// names a device that is not there, which is the nearest it has).
inline constexpr int kNotRegularFile = ENXIO;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// True when anything (file, directory, dangling link) is at `path`.
  virtual bool Exists(const std::string& path) = 0;
  /// Reads at most `max_bytes` from the start of the regular file at `path` into `out`. Never follows
  /// a link and never waits on a pipe or device: anything but a regular file fails with ELOOP (a
  /// link), EISDIR (a directory) or kNotRegularFile (a pipe, socket or device).
  virtual int ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) = 0;
  /// Creates a new file at `path` for writing and sets `fd`; fails with EEXIST when anything, a link
  /// included, is there already, so a planted path is never opened.
  virtual int CreateNewFile(const std::string& path, int& fd) = 0;
  /// Opens the regular file at `path` for appending, creating it when missing, and sets `fd`; never
  /// follows a link and never waits on a pipe (fails as ReadFile does).
  virtual int OpenForAppend(const std::string& path, int& fd) = 0;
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
class PosixFileSystem final : public FileSystem {
 public:
  bool Exists(const std::string& path) override;
  int ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) override;
  int CreateNewFile(const std::string& path, int& fd) override;
  int OpenForAppend(const std::string& path, int& fd) override;
  int WriteAll(int fd, std::span<const uint8_t> bytes) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int SyncDirectory(const std::string& path) override;
};

/// The file system every reader and writer uses: the real one, or the double a test put in place.
FileSystem& Files();
/// Puts `file_system` in place of the real one for every file (tests); null restores the real one.
/// Not owned. Main thread only.
void SetFileSystem(FileSystem* file_system);

}  // namespace engine
