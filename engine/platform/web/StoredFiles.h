// The files the game keeps, in the page: the real (in-memory) file system, with the browser's storage
// written back after every rename, which is the last step of every replaced file.
#pragma once

#include "engine/files/FileSystem.h"

namespace engine::web {

class StoredFileSystem final : public FileSystem {
 public:
  bool Exists(const std::string& path) override { return files_.Exists(path); }
  int ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) override {
    return files_.ReadFile(path, max_bytes, out);
  }
  int CreateFile(const std::string& path, int& fd) override { return files_.CreateFile(path, fd); }
  int WriteAll(int fd, std::span<const uint8_t> bytes) override { return files_.WriteAll(fd, bytes); }
  int Sync(int fd) override { return files_.Sync(fd); }
  int Close(int fd) override { return files_.Close(fd); }
  /// Renames, then stores the mounted folder.
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override { return files_.Remove(path); }
  int SyncDirectory(const std::string& path) override { return files_.SyncDirectory(path); }

 private:
  PosixFileSystem files_;
};

}  // namespace engine::web
