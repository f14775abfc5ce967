/*
 * Builds whole-file replacement, appending and the setting aside of bad files from the single
 * steps of Files(), and turns error numbers into readable messages that keep the number as their
 * code. A replace writes, flushes and closes a temporary file, renames it over the target and then
 * flushes the directory; this order keeps unflushed contents from ever taking the target's name. A
 * step that fails before the rename is done removes the temporary file.
 */
#include "engine/files/SafeFile.h"

#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"

namespace engine {
namespace {

// Moved-aside files are numbered; past this many the bad file stays where it is.
constexpr int kMaxMovedAsideFiles = 1000;
// Fresh temporary names tried before giving up: each is taken only when someone planted it first.
constexpr int kTemporaryNameTries = 16;

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

// Keeps the number beside the text, so that callers can still tell kinds of failure apart, as
// IsStorageError does.
Error StepFailed(const std::string& step, int error) {
  return Error{step + " failed (" + ErrorText(error) + ")", error};
}

std::string ReadErrorText(int error) {
  if (error == ELOOP) return "it is a symbolic link, which is never followed";
  if (error == EISDIR) return "it is a directory";
  if (error == kNotRegularFile) return "it is a pipe, socket or device, not a regular file";
  return ErrorText(error);
}

// Eight letters or digits that another process cannot guess ahead of the call.
std::string RandomSuffix() {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(8, ' ');
  // `sizeof` counts the terminating zero, so one is taken off to pick among the 36 letters and
  // digits only.
  for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
  return suffix;
}

// Writes, flushes and closes `fd`; the first step that failed names the error.
Status WriteAndClose(FileSystem& files, int fd, const std::string& path, std::span<const uint8_t> bytes) {
  std::string step = "writing " + path;
  int error = files.WriteAll(fd, bytes);
  if (error == 0) {
    step = "flushing " + path;
    error = files.Sync(fd);
  }
  // Closes after a failed write or flush too, so the descriptor never leaks. An error from closing
  // counts only when nothing failed earlier, since the first failure is the cause.
  const int close_error = files.Close(fd);
  if (error == 0 && close_error != 0) {
    step = "closing " + path;
    error = close_error;
  }
  if (error) return StepFailed(step, error);
  return Ok();
}

}  // namespace

Result<std::vector<uint8_t>> ReadFile(const std::string& path, size_t max_bytes) {
  std::vector<uint8_t> bytes;
  if (const int error = Files().ReadFile(path, max_bytes, bytes))
    return Error{path + " cannot be read (" + ReadErrorText(error) + ")", error};
  return bytes;
}

// Tests by exclusion: any other nonzero number counts as a storage error, ENOENT included.
bool IsStorageError(int code) {
  return code != 0 && code != ELOOP && code != EISDIR && code != kNotRegularFile;
}

Result<std::string> WriteTemporaryBeside(const std::string& path, std::span<const uint8_t> bytes) {
  FileSystem& files = Files();
  std::string temp;
  int fd = -1;
  int error = EEXIST;
  // Only EEXIST earns another name; any other error, such as a full disk or a missing folder,
  // would meet the next name as well and ends the loop at once.
  for (int n = 0; n < kTemporaryNameTries && error == EEXIST; ++n) {
    temp = path + ".tmp." + RandomSuffix();
    error = files.CreateNewFile(temp, fd);
  }
  if (error) return StepFailed("creating " + temp, error);
  Status written = WriteAndClose(files, fd, temp, bytes);
  if (!written) {
    files.Remove(temp);
    return Error{written.error(), written.error_code()};
  }
  return temp;
}

Status ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  FileSystem& files = Files();
  const Result<std::string> temp = WriteTemporaryBeside(path, bytes);
  if (!temp) return Error{temp.error(), temp.error_code()};
  // The temporary file lies in the target's own directory, which a rename needs to swap the file
  // in one step rather than fail across file systems.
  if (const int error = files.Rename(*temp, path)) {
    files.Remove(*temp);
    return StepFailed("renaming " + *temp, error);
  }
  // Comes after the rename because it is the new directory entry that must reach storage.
  FlushDirectoryOf(path);
  return Ok();
}

// Writes into the file itself, with no temporary copy, and does not flush, unlike ReplaceFile.
Status AppendToFile(const std::string& path, std::span<const uint8_t> bytes) {
  FileSystem& files = Files();
  int fd = -1;
  if (const int error = files.OpenForAppend(path, fd))
    return Error{"appending to " + path + " failed (" + ReadErrorText(error) + ")", error};
  std::string step = "appending to " + path;
  int error = files.WriteAll(fd, bytes);
  const int close_error = files.Close(fd);
  if (error == 0) error = close_error;
  if (error) return StepFailed(step, error);
  return Ok();
}

void FlushDirectoryOf(const std::string& path) {
  if (const int error = Files().SyncDirectory(DirectoryOf(path)))
    Log::Warning(path + " written but its directory was not flushed (" + ErrorText(error) +
                 "); a power loss now may undo it");
}

bool MoveAside(const std::string& path, std::string_view what, const std::string& why) {
  FileSystem& files = Files();
  const std::string unreadable = std::string(what) + " " + why;
  for (int n = 1; n <= kMaxMovedAsideFiles; ++n) {
    const std::string target = path + ".bad" + std::to_string(n);
    // Rename replaces whatever is at its target, so taken numbers must be skipped here to keep
    // earlier files.
    if (files.Exists(target)) continue;
    // A failed rename ends the search, and the remaining numbers are not tried.
    if (const int error = files.Rename(path, target)) {
      Log::Error(unreadable + "; it could not be moved aside to " + target + " (" + ErrorText(error) +
                 ") and is left in place");
      return false;
    }
    Log::Warning(unreadable + "; moved aside to " + target);
    return true;
  }
  Log::Error(unreadable + "; left in place: " + std::to_string(kMaxMovedAsideFiles) +
             " files moved aside earlier already hold every free name");
  return false;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // Cutting at the slash would give an empty string for "/a.txt", which names no directory.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace engine
