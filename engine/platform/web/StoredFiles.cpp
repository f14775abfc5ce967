#include "engine/platform/web/StoredFiles.h"

#include "engine/platform/web/WebPage.h"

namespace engine::web {

int StoredFileSystem::Rename(const std::string& from, const std::string& to) {
  const int error = files_.Rename(from, to);
  SyncStorage();
  return error;
}

}  // namespace engine::web
