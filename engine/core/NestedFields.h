// Reading a JSON object into the members of a plain struct (a burst, a key frame, a timeline clip)
// with the field codecs, for the structured fields of the effect components.
#pragma once

#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace engine {

struct NestedField {
  std::string_view key;
  std::function<bool(const nlohmann::json&, LoadContext&)> read;
};

/// The member `key`, read with its type's codec straight into `member` (object references resolve
/// later, so `member` must stay where it is).
template <class M>
NestedField Nested(std::string_view key, M& member) {
  return {key, [&member](const nlohmann::json& j, LoadContext& ctx) {
            return FieldCodec<M>::Read(member, j, ctx);
          }};
}

/// Reads the keys of the object `j` that `fields` name. False when `j` is not an object or a value has
/// the wrong kind (one warning naming `what` and the key); an unknown key is a warning and is skipped.
bool ReadNested(const nlohmann::json& j, LoadContext& ctx, std::string_view what,
                std::initializer_list<NestedField> fields);

}  // namespace engine
