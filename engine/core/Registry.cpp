/*
 * Stores component types and finds them by name or C++ type, and picks and runs their named
 * operations. Both maps point into entries owned by types_, so an entry's address stays the same
 * while the table grows.
 */
#include "engine/core/Registry.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  for (const auto& o : operations)
    if (o.name == operation) return &o;
  return nullptr;
}

// An exact kind wins at once. Otherwise an int may go to the first float overload, and failing
// that the first operation of the name is returned, so that InvokeOperation can report the
// mismatch.
const OperationInfo* TypeInfo::FindOperation(std::string_view operation, ValueKind argument) const {
  const OperationInfo* first = nullptr;
  const OperationInfo* widened = nullptr;
  for (const auto& o : operations) {
    if (o.name != operation) continue;
    if (o.argument == argument) return &o;
    if (!widened && o.argument == ValueKind::kFloat && argument == ValueKind::kInt) widened = &o;
    if (!first) first = &o;
  }
  return widened ? widened : first;
}

bool InvokeOperation(Component& target, const OperationInfo& op, const Value& argument,
                     std::string_view where) {
  const ValueKind given = KindOf(argument);
  // Only int to float is widened; a float given to an int operation is refused.
  const bool widens = op.argument == ValueKind::kFloat && given == ValueKind::kInt;
  if (given != op.argument && !widens) {
    Log::Warning(std::string(where) + ": operation " + target.Type().name + "." + op.name + " takes " +
                 KindName(op.argument) + ", got " + KindName(given));
    return false;
  }
  op.call(target, argument);
  return true;
}

// A name registered again reuses its entry in place, so TypeInfo pointers handed out earlier stay
// valid but show the new type. The old type's index is dropped first, or a lookup by that type
// would find the wrong entry.
TypeInfo& Registry::Insert(std::string name, std::type_index type) {
  if (auto it = by_name_.find(name); it != by_name_.end()) {
    TypeInfo& existing = *it->second;
    by_type_.erase(existing.type);
    existing = TypeInfo{};
    existing.name = std::move(name);
    existing.type = type;
    by_type_[type] = &existing;
    return existing;
  }
  auto info = std::make_unique<TypeInfo>();
  // Copied, not moved, because the name is still needed as the map key below.
  info->name = name;
  info->type = type;
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  by_name_[std::move(name)] = raw;
  by_type_[type] = raw;
  return *raw;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second;
}

bool Registry::SetTint(std::string_view name, TintAccess access) {
  auto it = by_name_.find(std::string(name));
  if (it == by_name_.end()) return false;
  it->second->tint = access;
  return true;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

}  // namespace engine
