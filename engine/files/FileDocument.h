// A stored document kept in one file, read and replaced through the safe steps of SafeFile.h.
#pragma once

#include <string>

#include "engine/core/StoredDocument.h"

namespace engine {

class FileDocument final : public StoredDocument {
 public:
  /// The file `file_name` inside `directory`; neither need exist yet.
  FileDocument(const std::string& directory, const std::string& file_name);

  Result<std::optional<std::vector<uint8_t>>> Read(size_t max_bytes) override;
  Status Replace(std::span<const uint8_t> bytes) override;
  Status Append(std::span<const uint8_t> bytes) override;
  const std::string& Name() const override { return path_; }

 private:
  std::string path_;
};

}  // namespace engine
