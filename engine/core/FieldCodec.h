// How an authored field's value is read from a scene file and written to a tree dump. Each module
// specialises FieldCodec for the value types it owns (sprites, clips, button bindings, ...).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"

namespace engine {

class SceneObject;
class Component;

template <class V, class Enable = void>
struct FieldCodec;  // no default: an unsupported field type fails to compile

template <>
struct FieldCodec<bool> {
  static bool Read(bool& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
  }
  static nlohmann::json Write(bool v) { return v; }
};

/// Whole numbers that fit the field; anything else is a value of the wrong kind (never a wrapped or,
/// from a float, undefined conversion).
template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static bool Read(I& v, const nlohmann::json& j, LoadContext&) {
    using Limits = std::numeric_limits<I>;
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(Limits::max())) return false;
      v = static_cast<I>(u);
      return true;
    }
    if (j.is_number_integer()) {
      const int64_t s = j.get<int64_t>();
      if (s < static_cast<int64_t>(Limits::min()) ||
          (Limits::digits < 64 && s > static_cast<int64_t>(Limits::max())))
        return false;
      v = static_cast<I>(s);
      return true;
    }
    // Authors and exporters write 3.0 for 3; accept a float with no fractional part.
    if (j.is_number_float()) {
      const double d = j.get<double>();
      const double end = std::ldexp(1.0, Limits::digits);  // first whole number past the range
      if (!(d >= (Limits::is_signed ? -end : 0.0) && d < end) || d != std::trunc(d)) return false;
      v = static_cast<I>(d);
      return true;
    }
    return false;
  }
  static nlohmann::json Write(I v) { return v; }
};

/// Plain enumerations are stored as their integer value; any value is kept, as authors may write one
/// the code treats as a fallback. Enumerations with names have their own codec.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(E& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number_integer()) return false;
    v = static_cast<E>(j.get<int>());
    return true;
  }
  static nlohmann::json Write(E v) { return static_cast<int>(v); }
};

/// Finite numbers only: 1e39 read into a float is infinite, and physics and drawing cannot use it.
template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static bool Read(F& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number()) return false;
    const F f = j.get<F>();
    if (!std::isfinite(f)) return false;
    v = f;
    return true;
  }
  static nlohmann::json Write(F v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

bool ReadFloats(const nlohmann::json& j, float* out, size_t min_count, size_t max_count);

template <>
struct FieldCodec<Vec2> {
  static bool Read(Vec2& v, const nlohmann::json& j, LoadContext&) { return ReadFloats(j, &v.x, 2, 2); }
  static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static bool Read(Vec3& v, const nlohmann::json& j, LoadContext&) {
    float f[3] = {0, 0, 0};
    if (!ReadFloats(j, f, 2, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
};

/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static bool Read(Color& v, const nlohmann::json& j, LoadContext&);
  static nlohmann::json Write(Color v);
};

/// Layer masks are a number (the bits) or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
  static bool Read(LayerMask& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(LayerMask v);
};

template <>
struct FieldCodec<TemplateRef> {
  static bool Read(TemplateRef& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
      v = {};
      return true;
    }
    if (!j.is_string()) return false;
    v.path = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const TemplateRef& v) {
    return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path);
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static bool Read(std::vector<V>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) return false;
    std::vector<V> out(j.size());
    // Elements may queue fixups that point into `out`; a failed read must take them back with it.
    const size_t fixups_before = ctx.fixups.size();
    for (size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<V>::Read(out[i], j[i], ctx)) {
        ctx.fixups.resize(fixups_before);
        return false;
      }
    v = std::move(out);
    return true;
  }
  static nlohmann::json Write(const std::vector<V>& v) {
    auto arr = nlohmann::json::array();
    for (const auto& e : v) arr.push_back(FieldCodec<V>::Write(e));
    return arr;
  }
};

// Object references are paths inside the file, resolved once the whole tree is built.
SceneObject* ResolveForField(LoadContext& ctx, const std::string& path);
void AssignResolved(Ref<SceneObject>& target, LoadContext& ctx, const std::string& path);
nlohmann::json PathOrNull(const SceneObject* object);
Component* FindComponentOfType(SceneObject* object, bool (*matches)(Component*));

template <>
struct FieldCodec<Ref<SceneObject>> {
  static bool Read(Ref<SceneObject>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.Reset();
      return true;
    }
    if (!j.is_string()) return false;
    std::string path = j.get<std::string>();
    ctx.fixups.push_back([&v, path, &ctx] { AssignResolved(v, ctx, path); });
    return true;
  }
  static nlohmann::json Write(const Ref<SceneObject>& v) { return PathOrNull(v.Get()); }
};

/// A reference to a component: the path of its object; the first component of that type there.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool Read(Ref<C>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.Reset();
      return true;
    }
    if (!j.is_string()) return false;
    std::string path = j.get<std::string>();
    ctx.fixups.push_back([&v, path, &ctx] {
      SceneObject* o = ResolveForField(ctx, path);
      v = static_cast<C*>(
          FindComponentOfType(o, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }));
    });
    return true;
  }
  static nlohmann::json Write(const Ref<C>& v);
};

nlohmann::json OwnerPathOrNull(const Component* component);

template <class C>
nlohmann::json FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>::Write(const Ref<C>& v) {
  return OwnerPathOrNull(v.Get());
}

}  // namespace engine
