#include "support/FieldRoundTrip.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/LoadContext.h"
#include "engine/core/Registry.h"

namespace testing_support {
namespace {

using nlohmann::json;

json WriteFields(const engine::TypeInfo& type, const engine::Component& component) {
  json out = json::object();
  for (const auto& field : type.fields) out[field.name] = field.write(component);
  return out;
}

/// Reads every field of `values` into `component`; the names of the fields it refused.
std::vector<std::string> ReadFields(const engine::TypeInfo& type, engine::Component& component,
                                    const json& values) {
  engine::LoadContext ctx;
  ctx.source = "round trip of " + type.name;
  std::vector<std::string> refused;
  for (const auto& field : type.fields)
    if (!field.read(component, values.at(field.name), ctx)) refused.push_back(field.name);
  ctx.RunFixups();
  return refused;
}

// Off the default but of the same kind: numbers by a whole step (integers stay whole), switches flipped,
// lists and objects element by element. Strings and nulls stay: they name files and objects that a
// component outside any scene cannot resolve.
json Nudge(const json& value) {
  if (value.is_boolean()) return !value.get<bool>();
  if (value.is_number_unsigned()) return value.get<uint64_t>() + 1;
  if (value.is_number_integer()) return value.get<int64_t>() + 1;
  if (value.is_number_float()) return value.get<double>() + 1;
  if (value.is_array() || value.is_object()) {
    json out = value;
    for (auto& element : out) element = Nudge(element);
    return out;
  }
  return value;
}

/// `first` read into a fresh component and written again must give `first` back.
void CheckFixedPoint(const engine::TypeInfo& type, const json& first, const std::string& what,
                     std::vector<std::string>& faults) {
  std::unique_ptr<engine::Component> fresh = type.make();
  for (const std::string& name : ReadFields(type, *fresh, first))
    faults.push_back(type.name + "." + name + " (" + what + "): refuses its own " + first[name].dump());
  const json again = WriteFields(type, *fresh);
  for (const auto& field : type.fields)
    if (again[field.name] != first[field.name])
      faults.push_back(type.name + "." + field.name + " (" + what + "): wrote " + first[field.name].dump() +
                       ", read back it writes " + again[field.name].dump());
}

}  // namespace

RoundTripReport RoundTripEveryType(const engine::Registry& registry) {
  RoundTripReport report;
  for (const auto& type : registry.Types()) {
    if (!type->make) continue;
    ++report.types;
    report.fields += static_cast<int>(type->fields.size());
    const json defaults = WriteFields(*type, *type->make());
    CheckFixedPoint(*type, defaults, "defaults", report.faults);

    std::unique_ptr<engine::Component> nudged = type->make();
    ReadFields(*type, *nudged, Nudge(defaults));  // a refused value keeps its default, which is fine here
    CheckFixedPoint(*type, WriteFields(*type, *nudged), "off the defaults", report.faults);
  }
  return report;
}

}  // namespace testing_support
