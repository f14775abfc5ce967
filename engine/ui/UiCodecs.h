// How the UI's own value types are written in scene files:
//   a binding   {"target": "UI/finish_menu", "operation": "OpenPayCheckPoint", "argument": 2}
//               (the argument is optional: true/false, an integer, a number or a string);
//   a trigger   {"event": "PointerDown", "bindings": [binding, ...]} ("PointerDown" or "PointerUp").
// Trigger entries added at run time are dumped with "run_time": true and read back without their callback.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/ui/Binding.h"
#include "engine/ui/EventTrigger.h"

namespace engine {

template <>
struct FieldCodec<Binding> {
  static bool Read(Binding& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const Binding& v);
};

template <>
struct FieldCodec<TriggerEvent> {
  static bool Read(TriggerEvent& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(TriggerEvent v);
};

template <>
struct FieldCodec<EventTrigger::Entry> {
  static bool Read(EventTrigger::Entry& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const EventTrigger::Entry& v);
};

}  // namespace engine
