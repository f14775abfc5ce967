// The files the game keeps, in the page: the real (in-memory) file system, with the browser's storage
// written back after every rename, the last step of every replaced file, and after every appended file
// is closed (the analytics rows).
#pragma once

#include <set>

#include "engine/files/FileSystem.h"

namespace engine::web {

class StoredFileSystem final : public FileSystem {
 public:
  bool Exists(const std::string& path) override { return files_.Exists(path); }
  int ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) override {
    return files_.ReadFile(path, max_bytes, out);
  }
  int CreateNewFile(const std::string& path, int& fd) override { return files_.CreateNewFile(path, fd); }
  int OpenForAppend(const std::string& path, int& fd) override;
  int WriteAll(int fd, std::span<const uint8_t> bytes) override { return files_.WriteAll(fd, bytes); }
  int Sync(int fd) override { return files_.Sync(fd); }
  /// Closes; an appended file is then stored.
  int Close(int fd) override;
  /// Renames, then stores the mounted folder.
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override { return files_.Remove(path); }
  int SyncDirectory(const std::string& path) override { return files_.SyncDirectory(path); }

 private:
  PosixFileSystem files_;
  std::set<int> appending_;
};

}  // namespace engine::web
