/*
 * Reads colours, layer masks and object references from JSON and writes them back. A Read here
 * that returns false leaves its target untouched. References take two steps: the codec queues a
 * fixup, which later looks the path up and warns if nothing is there.
 */
#include "engine/core/FieldCodec.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"

namespace engine {

// `out` needs room for max_count floats. Entries past the array's end keep the caller's values,
// which is how a three-number colour gets alpha 1.
bool ReadFloats(const nlohmann::json& j, float* out, size_t min_count, size_t max_count) {
  if (!j.is_array() || j.size() < min_count || j.size() > max_count) return false;
  // All or nothing; a number too large for a float would read as infinite.
  for (const auto& e : j)
    if (!e.is_number() || !std::isfinite(e.get<float>())) return false;
  for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
  return true;
}

bool FieldCodec<Color>::Read(Color& v, const nlohmann::json& j, LoadContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned int c[4] = {0, 0, 0, 255};
    // Two hex digits per channel: "#FF8000" gives 255, 128, 0 and alpha stays 255, so v becomes
    // about (1, 0.502, 0, 1).
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i)
      if (std::sscanf(s.c_str() + 1 + 2 * i, "%2x", &c[i]) != 1) return false;
    v = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    return true;
  }
  float f[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, f, 3, 4)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

nlohmann::json FieldCodec<Color>::Write(Color v) {
  return {v.r, v.g, v.b, v.a};
}

bool FieldCodec<LayerMask>::Read(LayerMask& v, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_number_unsigned() || j.is_number_integer()) {
    // Keeps the low 32 bits, so -1 sets every layer.
    v.bits = static_cast<uint32_t>(j.get<int64_t>());
    return true;
  }
  if (!j.is_array()) return false;
  LayerMask mask{0};
  for (const auto& e : j) {
    int layer =
        e.is_string() ? Layers::FromName(e.get<std::string>()) : (e.is_number_integer() ? e.get<int>() : -1);
    // Also guards the shift below, which is undefined from 32 up. A bad entry is skipped and the
    // rest still count.
    if (layer < 0 || layer >= 32) {
      ctx.Warn("layer mask", "unknown layer " + e.dump());
      continue;
    }
    mask.bits |= 1u << layer;
  }
  v = mask;
  return true;
}

nlohmann::json FieldCodec<LayerMask>::Write(LayerMask v) {
  return v.bits;
}

SceneObject* ResolveForField(LoadContext& ctx, const std::string& path) {
  SceneObject* o = ctx.Resolve(path);
  if (!o) ctx.Warn(path, "no object at this path");
  return o;
}

void AssignResolved(Ref<SceneObject>& target, LoadContext& ctx, const std::string& path) {
  target = ResolveForField(ctx, path);
}

nlohmann::json PathOrNull(const SceneObject* object) {
  return object ? nlohmann::json(object->Path()) : nlohmann::json();
}

nlohmann::json OwnerPathOrNull(const Component* component) {
  return component ? nlohmann::json(component->Owner().Path()) : nlohmann::json();
}

// Returns the first match in component order, or null, so a fixup whose path failed clears its
// reference.
Component* FindComponentOfType(SceneObject* object, bool (*matches)(Component*)) {
  if (!object) return nullptr;
  for (const auto& c : object->Components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

}  // namespace engine
