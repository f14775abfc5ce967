// A document kept between runs, read and replaced whole, or only ever extended (a log). Layers below the
// files hold one of these instead of a path, so they keep their state without knowing where it lives: the
// files layer keeps it in a file (FileDocument), a test anywhere it likes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class StoredDocument {
 public:
  virtual ~StoredDocument() = default;

  /// The first `max_bytes` of the document; nothing when none was kept yet; an error saying why it
  /// cannot be read.
  virtual Result<std::optional<std::vector<uint8_t>>> Read(size_t max_bytes) = 0;
  /// Replaces the document whole with `bytes`; on failure the kept one stays as it was.
  virtual Status Replace(std::span<const uint8_t> bytes) = 0;
  /// Adds `bytes` at the end of the document, starting it when none was kept.
  virtual Status Append(std::span<const uint8_t> bytes) = 0;
  /// What log lines call the document (its path).
  virtual const std::string& Name() const = 0;
};

}  // namespace engine
