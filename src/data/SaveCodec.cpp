/*
 * Converts a DataSave to a BSON document and back. Encoding writes the fields in a fixed order;
 * decoding checks the length prefix and the document's structure before DocumentReader walks its
 * elements. The reader treats faults in two ways: an element of the wrong type is logged and
 * skipped, while a number that does not fit 32 bits fails the whole document.
 */
#include "src/data/SaveCodec.h"

#include <bson/bson.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace sparkroll {
namespace {

// The value goes in with its explicit length, so a NUL inside it does not end it; the -1 has the
// library measure the key.
void AppendOptionalString(bson_t* doc, const char* key, const std::optional<std::string>& value) {
  if (value)
    bson_append_utf8(doc, key, -1, value->data(), static_cast<int>(value->size()));
  else
    bson_append_null(doc, key, -1);
}

std::string TypeName(bson_type_t type) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(type));
  return text;
}

// Fills a DataSave in one pass, with keys accepted in any order. A missing or skipped element
// leaves the field's default, a repeated key overwrites the earlier value, and an unknown key is
// passed over without a warning. Use one reader per document, since `failure_` is not reset.
class DocumentReader {
 public:
  explicit DocumentReader(std::string_view source) : source_(source) {}

  engine::Result<DataSave> Read(const bson_t* doc) {
    DataSave save;
    bson_iter_t it;
    bson_iter_init(&it, doc);
    while (bson_iter_next(&it)) {
      const std::string_view key = bson_iter_key(&it);
      if (key == "version") {
        ReadInt(it, key, save.version);
      } else if (key == "versionMinor") {
        ReadInt(it, key, save.versionMinor);
      } else if (key == "sparks") {
        ReadInt(it, key, save.sparks);
      } else if (key == "lastWinLevelCode") {
        ReadOptionalString(it, key, save.lastWinLevelCode);
      } else if (key == "tokenFirebase") {
        ReadOptionalString(it, key, save.tokenFirebase);
      } else if (key == "levelsFinished") {
        ReadLevels(it, save.levelsFinished);
      } else if (key == "lastWinLevelId") {
        ReadInt(it, key, save.lastWinLevelId);
      }
    }
    // Checked only after the loop, so the remaining elements are still visited and their warnings
    // logged even when the result is an error.
    if (!failure_.empty()) return engine::Error{failure_};
    return save;
  }

 private:
  void Skip(std::string_view key, const bson_iter_t& it, std::string_view expected) {
    engine::Log::Warning("Save file " + std::string(source_) + ": element \"" + std::string(key) +
                         "\" has BSON type " + TypeName(bson_iter_type(&it)) + ", expected " +
                         std::string(expected) + "; skipped");
  }

  // An int64 or a double that holds a 32-bit integer exactly is taken as one (other writers store
  // numbers so); one that does not makes the document unreadable, so that it is moved aside whole
  // instead of being saved over with the value lost.
  void ReadInt(const bson_iter_t& it, std::string_view key, int32_t& field) {
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    if (BSON_ITER_HOLDS_INT32(&it)) {
      field = bson_iter_int32(&it);
    } else if (BSON_ITER_HOLDS_INT64(&it) || BSON_ITER_HOLDS_DOUBLE(&it)) {
      const bool is_int64 = BSON_ITER_HOLDS_INT64(&it);
      const int64_t whole = is_int64 ? bson_iter_int64(&it) : 0;
      const double real = is_int64 ? 0.0 : bson_iter_double(&it);
      // The range is tested before the casts below, because converting an out-of-range double to
      // an integer is undefined. For example, 3.0 is taken as 3, while 2.5 fails the `trunc` test
      // and 2147483648 exceeds `kMax`. The bounds are exact as doubles, so comparing an int64 with
      // them is exact at the limits too.
      const bool fits = is_int64
                            ? whole >= kMin && whole <= kMax
                            : std::isfinite(real) && std::trunc(real) == real && real >= kMin && real <= kMax;
      if (fits)
        field = is_int64 ? static_cast<int32_t>(whole) : static_cast<int32_t>(real);
      else if (failure_.empty())
        failure_ = std::string(source_) + ": element \"" + std::string(key) + "\" holds " +
                   (is_int64 ? std::to_string(whole) : std::to_string(real)) + ", which is no 32-bit integer";
    } else {
      Skip(key, it, "int32");
    }
  }

  void ReadOptionalString(const bson_iter_t& it, std::string_view key, std::optional<std::string>& field) {
    if (BSON_ITER_HOLDS_NULL(&it)) {
      field.reset();
      return;
    }
    // Unlike a stored null, which clears the field, a wrong type leaves it as it was.
    if (!BSON_ITER_HOLDS_UTF8(&it)) {
      Skip(key, it, "string or null");
      return;
    }
    uint32_t length = 0;
    const char* text = bson_iter_utf8(&it, &length);
    if (!bson_utf8_validate(text, length, true)) {
      engine::Log::Warning("Save file " + std::string(source_) + ": element \"" + std::string(key) +
                           "\" is not UTF-8; skipped");
      return;
    }
    // Copies the text out of the document's buffer; passing the length keeps any NUL inside it.
    field.emplace(text, length);
  }

  void ReadLevels(const bson_iter_t& it, std::optional<LevelStarsMap>& field) {
    if (BSON_ITER_HOLDS_NULL(&it)) {
      field.reset();
      return;
    }
    bson_iter_t child;
    if (!BSON_ITER_HOLDS_DOCUMENT(&it) || !bson_iter_recurse(&it, &child)) {
      Skip("levelsFinished", it, "embedded document or null");
      return;
    }
    // Collected apart from `field`, so an empty document gives an empty map, not null.
    LevelStarsMap levels;
    while (bson_iter_next(&child)) {
      const char* code = bson_iter_key(&child);
      // Gives messages a full path such as "levelsFinished.Level_01_01". It is a named string
      // because ReadInt and Skip take views of it.
      const std::string entry_key = std::string("levelsFinished.") + code;
      int32_t stars = 0;
      if (!bson_utf8_validate(code, std::strlen(code), false)) {
        engine::Log::Warning("Save file " + std::string(source_) +
                             ": a level code in levelsFinished is "
                             "not UTF-8; skipped");
      } else if (BSON_ITER_HOLDS_INT32(&child) || BSON_ITER_HOLDS_INT64(&child) ||
                 BSON_ITER_HOLDS_DOUBLE(&child)) {
        ReadInt(child, entry_key, stars);
        // When ReadInt refuses the number this stores 0, but `failure_` is then set and Read
        // returns an error, so that 0 does not reach the caller.
        levels.Set(code, stars);
      } else {
        Skip(entry_key, child, "int32");
      }
    }
    field = std::move(levels);
  }

  std::string_view source_;
  std::string failure_;  // the first value that makes the document unreadable
};

}  // namespace

std::vector<uint8_t> EncodeSaveDocument(const DataSave& save) {
  bson_t doc = BSON_INITIALIZER;
  bson_append_int32(&doc, "version", -1, save.version);
  bson_append_int32(&doc, "versionMinor", -1, save.versionMinor);
  bson_append_int32(&doc, "sparks", -1, save.sparks);
  AppendOptionalString(&doc, "lastWinLevelCode", save.lastWinLevelCode);
  AppendOptionalString(&doc, "tokenFirebase", save.tokenFirebase);
  bson_t levels;
  // `levels` is a child being written inside `doc`; nothing else may be appended to `doc` until
  // the matching end call.
  bson_append_document_begin(&doc, "levelsFinished", -1, &levels);
  // A null map is written as an empty document, so it reads back as an empty map; null strings, in
  // contrast, stay null.
  if (save.levelsFinished)
    for (const auto& [code, stars] : *save.levelsFinished)
      bson_append_int32(&levels, code.c_str(), static_cast<int>(code.size()), stars);
  bson_append_document_end(&doc, &levels);
  bson_append_int32(&doc, "lastWinLevelId", -1, save.lastWinLevelId);

  const uint8_t* data = bson_get_data(&doc);
  // `data` points into memory owned by `doc`, so the bytes are copied before the destroy.
  std::vector<uint8_t> bytes(data, data + doc.len);
  bson_destroy(&doc);
  return bytes;
}

engine::Result<DataSave> DecodeSaveDocument(std::span<const uint8_t> bytes, std::string_view source) {
  const std::string where(source);
  // Five bytes is the smallest BSON document: a 4-byte length and a closing zero. This test also
  // makes the 4-byte copy below stay in bounds.
  if (bytes.size() < 5)
    return engine::Error{where + " holds no BSON document (" + std::to_string(bytes.size()) + " bytes)"};
  uint32_t length_le = 0;
  std::memcpy(&length_le, bytes.data(), sizeof length_le);
  const uint32_t length = BSON_UINT32_FROM_LE(length_le);
  // The prefix may be smaller than the input: with length 50 and 60 bytes present, the last 10 are
  // ignored. A prefix larger than the input means the end is lacking.
  if (length < 5 || length > bytes.size() || length > kMaxSaveDocumentBytes)
    return engine::Error{where + " is cut short or not BSON: document length " + std::to_string(length) +
                         ", " + std::to_string(bytes.size()) + " bytes present"};
  bson_t doc;
  size_t error_offset = 0;
  // `doc` only borrows `bytes`, so it needs no destroy, and `bytes` must stay alive until Read has
  // copied the values out.
  if (!bson_init_static(&doc, bytes.data(), length) ||
      !bson_validate(&doc, BSON_VALIDATE_NONE, &error_offset))
    return engine::Error{where + " is not a valid BSON document (fault near byte " +
                         std::to_string(error_offset) + ")"};
  return DocumentReader(source).Read(&doc);
}

}  // namespace sparkroll
