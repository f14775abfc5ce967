/*
 * Carries out file operations with POSIX calls and turns each failure into the errno value it
 * returns. Callers reach them through Files(), which picks the injected file system when one is
 * set and the real one otherwise. Reading and appending share one opening step that accepts
 * regular files only. Descriptors handed out by the opening calls belong to the caller, who
 * writes, syncs and closes them in that order.
 */
#include "engine/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace engine {
namespace {

FileSystem*& InjectedFileSystem() {
  static FileSystem* file_system = nullptr;
  return file_system;
}

// Opens `path` with `flags` without following a link or waiting on a pipe (O_NONBLOCK, cleared once
// fstat shows a regular file), and refuses anything that is not one.
int OpenRegular(const std::string& path, int flags, int& fd) {
  fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  // With O_NONBLOCK, opening a pipe for writing when nobody reads it fails with ENXIO instead of
  // waiting.
  if (fd < 0) return errno == ENXIO ? kNotRegularFile : errno;
  struct stat info;
  int error = 0;
  if (::fstat(fd, &info) != 0)
    error = errno;
  else if (!S_ISREG(info.st_mode))
    error = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
  else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    error = errno;
  // The descriptor is closed and reset to -1 on refusal, so a caller that gets an error has
  // nothing to close.
  if (error) {
    ::close(fd);
    fd = -1;
  }
  return error;
}

}  // namespace

FileSystem& Files() {
  static PosixFileSystem real;
  FileSystem* injected = InjectedFileSystem();
  return injected ? *injected : real;
}

void SetFileSystem(FileSystem* file_system) {
  InjectedFileSystem() = file_system;
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info;
  // ENOTDIR: a file stands where a folder on the path should be, so nothing can be at the path.
  return ::lstat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

int PosixFileSystem::ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) {
  out.clear();
  int fd = -1;
  if (const int error = OpenRegular(path, O_RDONLY, fd)) return error;
  int error = 0;
  uint8_t chunk[4096];
  while (out.size() < max_bytes) {
    // Never asks for more than the limit leaves: with `max_bytes` 5000 the first read wants 4096
    // bytes and, if it gets them, the next wants 904.
    const size_t wanted = std::min(sizeof chunk, max_bytes - out.size());
    const ssize_t got = ::read(fd, chunk, wanted);
    // A signal interrupted the call before any byte moved, so the same read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      break;
    }
    if (got == 0) break;
    out.insert(out.end(), chunk, chunk + got);
  }
  ::close(fd);
  return error;
}

int PosixFileSystem::CreateNewFile(const std::string& path, int& fd) {
  // O_EXCL makes the existence check and the creation one step, so no other process can slip a
  // file in between.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  return fd < 0 ? errno : 0;
}

int PosixFileSystem::OpenForAppend(const std::string& path, int& fd) {
  return OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, fd);
}

int PosixFileSystem::WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    // No progress without an error would otherwise repeat this loop forever.
    if (written == 0) return EIO;
    // Drops what was written, so the next pass continues after a short write.
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return 0;
}

int PosixFileSystem::Sync(int fd) {
  return ::fsync(fd) == 0 ? 0 : errno;
}

int PosixFileSystem::Close(int fd) {
  // Linux releases the descriptor even when close fails, so it is never retried.
  return ::close(fd) == 0 ? 0 : errno;
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

int PosixFileSystem::SyncDirectory(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace engine
