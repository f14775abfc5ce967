/*
 * Forwards file calls to files_ and requests a storage sync after renames and after closing
 * descriptors remembered in appending_.
 */
#include "engine/platform/web/StoredFiles.h"

#include "engine/platform/web/WebPage.h"

namespace engine::web {

int StoredFileSystem::Rename(const std::string& from, const std::string& to) {
  const int error = files_.Rename(from, to);
  SyncStorage();
  return error;
}

int StoredFileSystem::OpenForAppend(const std::string& path, int& fd) {
  const int error = files_.OpenForAppend(path, fd);
  if (error == 0) appending_.insert(fd);
  return error;
}

int StoredFileSystem::Close(int fd) {
  const int error = files_.Close(fd);
  // Forgotten even if closing failed, as descriptor numbers get reused.
  if (appending_.erase(fd) != 0) SyncStorage();
  return error;
}

}  // namespace engine::web
