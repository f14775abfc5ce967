/*
 * Wraps POSIX file calls so that failures come back as errno values, and builds the shared write
 * and move steps on top. ReplaceFile has WriteFlushedFile fill a temporary file and then renames
 * it, so the target never holds half-written content. These steps go through the SaveFileSystem
 * interface, not straight to the system calls.
 */
#include "src/data/SaveFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"

namespace sparkroll {
namespace {

// Moved-aside files are numbered; past this many the bad file stays where it is.
constexpr int kMaxMovedAsideFiles = 1000;

}  // namespace

bool PosixSaveFileSystem::Exists(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a dangling one counts as present. Errors other than ENOENT,
  // such as a denied directory, also count as present, so that trouble is not mistaken for
  // absence.
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Reaching `max_bytes` is not an error, so the caller cannot tell a cut file from a complete one.
// After a failed read `out` may hold the part read so far.
int PosixSaveFileSystem::ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  struct stat info;
  // Checks the opened descriptor instead of the path, so the answer is about the very file being
  // read.
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else {
    uint8_t chunk[4096];
    while (out.size() < max_bytes) {
      // With a limit of 5000, the first request is for 4096 bytes and the next for at most 904.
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

int PosixSaveFileSystem::CreateFile(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd < 0 ? errno : 0;
}

int PosixSaveFileSystem::WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    // Without this, a write that accepts nothing would keep the loop running forever.
    if (written == 0) return EIO;
    // After a write that takes 60 of 100 bytes, the next round offers the remaining 40.
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return 0;
}

int PosixSaveFileSystem::Sync(int fd) {
  return ::fsync(fd) == 0 ? 0 : errno;
}

int PosixSaveFileSystem::Close(int fd) {
  // Linux releases the descriptor even when close fails, so it is never retried.
  return ::close(fd) == 0 ? 0 : errno;
}

int PosixSaveFileSystem::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixSaveFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

int PosixSaveFileSystem::SyncDirectory(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // errno is saved before close, which could overwrite it.
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

int WriteFlushedFile(SaveFileSystem& files, const std::string& path, std::span<const uint8_t> bytes,
                     std::string& failed_step) {
  int fd = -1;
  if (const int error = files.CreateFile(path, fd)) {
    failed_step = "creating " + path;
    return error;
  }
  // The step is named before it is tried, so a failure leaves the right name behind; success
  // clears it at the end.
  failed_step = "writing " + path;
  int error = files.WriteAll(fd, bytes);
  if (error == 0) {
    failed_step = "flushing " + path;
    error = files.Sync(fd);
  }
  // Runs after a failed write or flush too, so the descriptor is released. Its own error counts
  // only when no earlier step failed.
  const int close_error = files.Close(fd);
  if (error == 0 && close_error != 0) {
    failed_step = "closing " + path;
    error = close_error;
  }
  if (error == 0) failed_step.clear();
  return error;
}

int ReplaceFile(SaveFileSystem& files, const std::string& path, std::span<const uint8_t> bytes,
                std::string& failed_step) {
  // The temporary file sits beside the target because a rename cannot cross file systems.
  const std::string temp = path + ".tmp";
  int error = WriteFlushedFile(files, temp, bytes, failed_step);
  if (error == 0) {
    error = files.Rename(temp, path);
    failed_step = error ? "renaming " + temp : std::string();
  }
  // The result of the removal is ignored so that the caller sees the original error.
  if (error) files.Remove(temp);
  return error;
}

void MoveAside(SaveFileSystem& files, const std::string& path, std::string_view what) {
  const std::string name = std::string(what) + " " + path;
  for (int n = 1; n <= kMaxMovedAsideFiles; ++n) {
    const std::string target = path + ".bad" + std::to_string(n);
    // With ".bad1" taken, ".bad2" is tried. The first free number is the only rename attempt,
    // whether it succeeds or not.
    if (files.Exists(target)) continue;
    if (const int error = files.Rename(path, target))
      engine::Log::Error("Unreadable " + name + " could not be moved aside to " + target + ": " +
                         std::generic_category().message(error));
    else
      engine::Log::Warning("Unreadable " + name + " moved aside to " + target);
    return;
  }
  engine::Log::Error("Unreadable " + name + " left in place: no free name to move it to");
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // Cutting "/records.json" at index 0 would give an empty path, so the root is returned by name.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace sparkroll
