/*
 * Converts bindings and trigger entries to and from JSON, strictly on reading: an unknown key, a
 * missing required key or a wrong type makes Read return false. An entry's codec calls the event
 * codec and, through the vector codec, the binding codec. Object references are written as paths
 * and resolved after loading, so where a value is stored while it is read matters.
 */
#include "engine/ui/UiCodecs.h"

#include <limits>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// The JSON type picks the kind: 2 becomes an int and 2.0 a float. Arrays and objects are refused.
bool ReadArgument(Value& out, const nlohmann::json& j) {
  if (j.is_null())
    out = std::monostate{};
  else if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer()) {
    const auto i = j.get<int64_t>();
    // Read as 64 bits first, so that 3000000000 is refused and not cut down to a wrong int.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
  } else if (j.is_number_float())
    out = j.get<float>();
  else if (j.is_string())
    out = j.get<std::string>();
  else
    return false;
  return true;
}

nlohmann::json WriteArgument(const Value& v) {
  switch (KindOf(v)) {
    case ValueKind::kNone:
      return nullptr;
    case ValueKind::kBool:
      return std::get<bool>(v);
    case ValueKind::kInt:
      return std::get<int>(v);
    case ValueKind::kFloat:
      return std::get<float>(v);
    case ValueKind::kString:
      return std::get<std::string>(v);
    case ValueKind::kObject:
      return PathOrNull(std::get<Ref<SceneObject>>(v).Get());
  }
  return nullptr;
}

}  // namespace

bool FieldCodec<Binding>::Read(Binding& v, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) return false;
  Binding b;
  // A misspelt key such as "arguments" fails here and is not silently ignored.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "operation" && it.key() != "argument") return false;
  auto op = j.find("operation");
  if (op == j.end() || !op->is_string() || op->get<std::string>().empty()) return false;
  b.operation = op->get<std::string>();
  if (auto arg = j.find("argument"); arg != j.end() && !ReadArgument(b.argument, *arg)) return false;
  auto target = j.find("target");
  // The type is checked before v is overwritten, so this failure, like the earlier ones, leaves v
  // as it was.
  if (target != j.end() && !target->is_null() && !target->is_string()) return false;
  // Must come before the target is read: the pending reference has to belong to v.target, not to
  // the local b, which is gone on return.
  v = std::move(b);
  // The target resolves once the whole file is built; `v` stays where it is until then.
  if (target != j.end()) return FieldCodec<Ref<SceneObject>>::Read(v.target, *target, ctx);
  return true;
}

nlohmann::json FieldCodec<Binding>::Write(const Binding& v) {
  nlohmann::json j{{"target", PathOrNull(v.target.Get())}, {"operation", v.operation}};
  // Left out when there is none, which reads back as the default argument.
  if (KindOf(v.argument) != ValueKind::kNone) j["argument"] = WriteArgument(v.argument);
  return j;
}

bool FieldCodec<TriggerEvent>::Read(TriggerEvent& v, const nlohmann::json& j, LoadContext&) {
  // A value that is not a string compares unequal to both names and so ends in false.
  if (j == "PointerDown")
    v = TriggerEvent::kPointerDown;
  else if (j == "PointerUp")
    v = TriggerEvent::kPointerUp;
  else
    return false;
  return true;
}

nlohmann::json FieldCodec<TriggerEvent>::Write(TriggerEvent v) {
  return v == TriggerEvent::kPointerDown ? "PointerDown" : "PointerUp";
}

bool FieldCodec<EventTrigger::Entry>::Read(EventTrigger::Entry& v, const nlohmann::json& j,
                                           LoadContext& ctx) {
  if (!j.is_object()) return false;
  // "run_time" is accepted so that dumped entries can be read again; its value is not used.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "event" && it.key() != "bindings" && it.key() != "run_time") return false;
  EventTrigger::Entry entry;
  auto event = j.find("event");
  // The event is required, while an entry without "bindings" gets an empty list.
  if (event == j.end() || !FieldCodec<TriggerEvent>::Read(entry.event, *event, ctx)) return false;
  if (auto bindings = j.find("bindings");
      bindings != j.end() && !FieldCodec<std::vector<Binding>>::Read(entry.bindings, *bindings, ctx))
    return false;
  v = std::move(entry);  // the bindings' storage moves along, so their pending fixups stay valid
  return true;
}

nlohmann::json FieldCodec<EventTrigger::Entry>::Write(const EventTrigger::Entry& v) {
  nlohmann::json j{{"event", FieldCodec<TriggerEvent>::Write(v.event)},
                   {"bindings", FieldCodec<std::vector<Binding>>::Write(v.bindings)}};
  // A function cannot be written as JSON, so only its presence is recorded.
  if (v.callback) j["run_time"] = true;
  return j;
}

}  // namespace engine
