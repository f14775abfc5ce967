// The save document: DataSave <-> one BSON document, with libbson.
// Writing gives exactly the element order and types of the file format; a null map is written as an
// empty document. Reading takes the first document of the bytes, validates it whole before looking at
// any element, takes an int64 or double that holds a 32-bit integer exactly as one, and skips (with a
// log line) each other element whose type does not fit its field.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "src/data/DataSave.h"

namespace sparkroll {

/// Largest document the reader accepts (the BSON limit); real saves are a few hundred bytes. The writer
/// refuses a record that would be larger.
constexpr size_t kMaxSaveDocumentBytes = 16 * 1024 * 1024;

/// Longest push token the record takes; real ones are a few hundred bytes, and a longer one could make
/// a save too large to read back.
constexpr size_t kMaxTokenBytes = 4096;

/// The BSON document for `save`, byte for byte as the file stores it.
std::vector<uint8_t> EncodeSaveDocument(const DataSave& save);

/// The record held by the first BSON document of `bytes`; bytes after it are ignored. Fails, saying why,
/// when the bytes hold no readable document or a number that is no 32-bit integer where one belongs. `source`
/// names the bytes (a path) in the error and in the log lines of skipped elements.
engine::Result<DataSave> DecodeSaveDocument(std::span<const uint8_t> bytes, std::string_view source);

}  // namespace sparkroll
