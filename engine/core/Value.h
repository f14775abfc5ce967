// The argument of a broadcast message or a bound operation: nothing, or one small value.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

enum class ValueKind { kNone, kBool, kInt, kFloat, kString, kObject };

inline ValueKind KindOf(const Value& v) {
  return static_cast<ValueKind>(v.index());
}
const char* KindName(ValueKind kind);

/// The kind an operation parameter of type A expects.
template <class A>
constexpr ValueKind KindFor() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ValueKind::kBool;
  else if constexpr (std::is_integral_v<D>)
    return ValueKind::kInt;
  else if constexpr (std::is_floating_point_v<D>)
    return ValueKind::kFloat;
  else if constexpr (std::is_same_v<D, std::string>)
    return ValueKind::kString;
  else
    return ValueKind::kObject;
}

/// Converts `v` to the parameter type A; an int widens to a float, nothing else converts.
template <class A>
std::optional<std::remove_cvref_t<A>> ValueAs(const Value& v) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
  } else if constexpr (std::is_integral_v<D>) {
    if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&v)) return static_cast<D>(*f);
    if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
  } else if constexpr (std::is_same_v<D, Ref<SceneObject>>) {
    if (auto* r = std::get_if<Ref<SceneObject>>(&v)) return *r;
  } else if constexpr (std::is_same_v<D, SceneObject*>) {
    if (auto* r = std::get_if<Ref<SceneObject>>(&v)) return r->Get();
  }
  return std::nullopt;
}

}  // namespace engine
