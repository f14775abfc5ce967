#include "engine/files/SafeFile.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"

namespace engine {
namespace {

// Moved-aside files are numbered; past this many the bad file stays where it is.
constexpr int kMaxMovedAsideFiles = 1000;

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

Error StepFailed(const std::string& step, int error) {
  return Error{step + " failed (" + ErrorText(error) + ")"};
}

}  // namespace

Result<std::vector<uint8_t>> ReadFile(const std::string& path, size_t max_bytes) {
  std::vector<uint8_t> bytes;
  if (const int error = Files().ReadFile(path, max_bytes, bytes))
    return Error{path + " cannot be read (" + ErrorText(error) + ")"};
  return bytes;
}

Status WriteFlushedFile(const std::string& path, std::span<const uint8_t> bytes) {
  FileSystem& files = Files();
  int fd = -1;
  if (const int error = files.CreateFile(path, fd)) return StepFailed("creating " + path, error);
  std::string step = "writing " + path;
  int error = files.WriteAll(fd, bytes);
  if (error == 0) {
    step = "flushing " + path;
    error = files.Sync(fd);
  }
  const int close_error = files.Close(fd);
  if (error == 0 && close_error != 0) {
    step = "closing " + path;
    error = close_error;
  }
  if (error) return StepFailed(step, error);
  return Ok();
}

Status ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  FileSystem& files = Files();
  const std::string temp = path + ".tmp";
  Status written = WriteFlushedFile(temp, bytes);
  if (written) {
    if (const int error = files.Rename(temp, path)) written = StepFailed("renaming " + temp, error);
  }
  if (!written) {
    files.Remove(temp);
    return written;
  }
  FlushDirectoryOf(path);
  return Ok();
}

void FlushDirectoryOf(const std::string& path) {
  if (const int error = Files().SyncDirectory(DirectoryOf(path)))
    Log::Warning(path + " written but its directory was not flushed (" + ErrorText(error) +
                 "); a power loss now may undo it");
}

void MoveAside(const std::string& path, std::string_view what, const std::string& why) {
  FileSystem& files = Files();
  const std::string unreadable = std::string(what) + " " + why;
  for (int n = 1; n <= kMaxMovedAsideFiles; ++n) {
    const std::string target = path + ".bad" + std::to_string(n);
    if (files.Exists(target)) continue;
    if (const int error = files.Rename(path, target))
      Log::Error(unreadable + "; it could not be moved aside to " + target + ": " + ErrorText(error));
    else
      Log::Warning(unreadable + "; moved aside to " + target);
    return;
  }
  Log::Error(unreadable + "; left in place: no free name to move it to");
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace engine
