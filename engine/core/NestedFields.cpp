/*
 * Matches each key of a JSON object to a caller's field and lets that field's reader store the
 * value.
 */
#include "engine/core/NestedFields.h"

#include <string>

namespace engine {

bool ReadNested(const nlohmann::json& j, LoadContext& ctx, std::string_view what,
                std::initializer_list<NestedField> fields) {
  if (!j.is_object()) {
    ctx.Warn(what, "expected a JSON object");
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const NestedField* field = nullptr;
    for (const auto& f : fields)
      if (f.key == it.key()) field = &f;
    const std::string key = std::string(what) + "." + it.key();
    if (!field) {
      ctx.Warn(key, "unknown key");
      continue;
    }
    if (!field->read(it.value(), ctx)) {
      // Reading stops here, but members read from earlier keys keep their new values, so a caller
      // must not take false to mean untouched.
      ctx.Warn(key, "value of the wrong kind: " + it.value().dump());
      return false;
    }
  }
  return true;
}

}  // namespace engine
