/*
 * Binds a stored document to one path, joined once at construction, and passes each operation on
 * to the file functions, carrying their errors through unchanged.
 */
#include "engine/files/FileDocument.h"

#include <filesystem>

#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"

namespace engine {

FileDocument::FileDocument(const std::string& directory, const std::string& file_name)
    : path_((std::filesystem::path(directory) / file_name).string()) {}

Result<std::optional<std::vector<uint8_t>>> FileDocument::Read(size_t max_bytes) {
  // A missing file is a success with an empty optional, which callers can tell from an existing
  // file of no bytes.
  if (!Files().Exists(path_)) return std::optional<std::vector<uint8_t>>();
  Result<std::vector<uint8_t>> bytes = ReadFile(path_, max_bytes);
  if (!bytes) return Error{bytes.error(), bytes.error_code()};
  return std::optional<std::vector<uint8_t>>(std::move(*bytes));
}

Status FileDocument::Replace(std::span<const uint8_t> bytes) {
  return ReplaceFile(path_, bytes);
}

Status FileDocument::Append(std::span<const uint8_t> bytes) {
  return AppendToFile(path_, bytes);
}

}  // namespace engine
