// How the game's own field value types read from scene files and show in tree dumps: a string that
// may be absent (null in JSON), and a catalog level record ({"code", "name", "worldId"}).
#pragma once

#include <optional>
#include <string>

#include "engine/core/FieldCodec.h"
#include "src/data/DataLevel.h"

namespace engine {

template <>
struct FieldCodec<std::optional<std::string>> {
  static bool Read(std::optional<std::string>& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::optional<std::string>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json();
  }
};

template <>
struct FieldCodec<std::optional<sparkroll::DataLevel>> {
  static bool Read(std::optional<sparkroll::DataLevel>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_object() || !j.contains("code") || !j["code"].is_string()) return false;
    sparkroll::DataLevel level(j["code"].get<std::string>());
    if (auto it = j.find("name");
        it != j.end() && !FieldCodec<std::optional<std::string>>::Read(level.name, *it, ctx))
      return false;
    if (auto it = j.find("worldId"); it != j.end() && !FieldCodec<int32_t>::Read(level.worldId, *it, ctx))
      return false;
    v = std::move(level);
    return true;
  }
  static nlohmann::json Write(const std::optional<sparkroll::DataLevel>& v) {
    if (!v) return nullptr;
    return {{"code", v->code},
            {"name", FieldCodec<std::optional<std::string>>::Write(v->name)},
            {"worldId", v->worldId}};
  }
};

}  // namespace engine
