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
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

int PosixFileSystem::ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else {
    uint8_t chunk[4096];
    while (out.size() < max_bytes) {
      const size_t wanted = std::min(sizeof chunk, max_bytes - out.size());
      const ssize_t got = ::read(fd, chunk, wanted);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = errno;
        break;
      }
      if (got == 0) break;
      out.insert(out.end(), chunk, chunk + got);
    }
  }
  ::close(fd);
  return error;
}

int PosixFileSystem::CreateFile(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd < 0 ? errno : 0;
}

int PosixFileSystem::WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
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
