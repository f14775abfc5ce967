// The one table of component types: their names, their authored fields (read from scene files,
// written to tree dumps) and their named operations (broadcast messages, button bindings, script
// `send` lines). Nothing else keeps a list of these keys.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

struct FieldInfo {
  std::string name;
  /// Sets the field from JSON; false (and the field untouched) when the value has the wrong kind.
  std::function<bool(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
};

struct OperationInfo {
  std::string name;
  ValueKind argument = ValueKind::kNone;
  std::function<void(Component&, const Value&)> call;  // the argument is already of the right kind
};

/// How the animator and the cutscene player reach the colour (and a label's text) of a drawing
/// component; entered by RegisterTint (fx/Tint.h).
struct TintAccess {
  Color& (*color)(Component&) = nullptr;       // nullptr: the type shows no tint
  std::string* (*text)(Component&) = nullptr;  // nullptr: the type shows no text
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> make;  // empty for abstract bases
  uint8_t tick_hooks = 0;  // bit 1 << TickHook for each per-frame hook the type overrides
  bool draws = false;      // the type overrides OnDraw
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  TintAccess tint;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
  /// The operation of that name for an argument of kind `argument`: where several share the name, the
  /// one taking that kind, else one it widens to, else the first.
  const OperationInfo* FindOperation(std::string_view operation, ValueKind argument) const;
};

/// Runs `op` on `target` with `argument`, widening an int to a float; a wrong kind is one warning
/// line naming `where`, and nothing runs. Returns whether it ran.
bool InvokeOperation(Component& target, const OperationInfo& op, const Value& argument,
                     std::string_view where);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
          return FieldCodec<M>::Read(static_cast<T&>(c).*member, j, ctx);
        },
        [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); }});
    return *this;
  }

  TypeBuilder& Operation(std::string name, void (T::*fn)()) {
    info_.operations.push_back(OperationInfo{
        std::move(name), ValueKind::kNone, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  template <class A>
  TypeBuilder& Operation(std::string name, void (T::*fn)(A)) {
    info_.operations.push_back(
        OperationInfo{std::move(name), KindFor<A>(), [fn](Component& c, const Value& v) {
                        if (auto a = ValueAs<A>(v)) (static_cast<T&>(c).*fn)(*a);
                      }});
    return *this;
  }

  /// Copies the fields and operations already registered for the base type B.
  template <class B>
  TypeBuilder& Inherit(const TypeInfo& base) {
    static_assert(std::is_base_of_v<B, T>);
    for (const auto& f : base.fields) info_.fields.push_back(f);
    for (const auto& o : base.operations) info_.operations.push_back(o);
    return *this;
  }

 private:
  TypeInfo& info_;
};

/// The tick_hooks bits of T: a hook counts as overridden when T (or a base between it and Component)
/// declares it, which the type of its member pointer tells at compile time.
template <class T>
constexpr uint8_t TickHooksOf() {
  using Hook = void (Component::*)();
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsTick), Hook>) hooks |= 1u << kTickPhysics;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), Hook>) hooks |= 1u << kTickFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), Hook>) hooks |= 1u << kTickLateFrame;
  return hooks;
}

/// Whether T (or a base between it and Component) overrides OnDraw.
template <class T>
constexpr bool DrawsOf() {
  return !std::is_same_v<decltype(&T::OnDraw), void (Component::*)(DrawList&)>;
}

class Registry {
 public:
  /// Registers component type T under `name`; registering a name twice replaces the first entry.
  template <class T>
  TypeBuilder<T> Add(std::string name) {
    TypeInfo& info = Insert(std::move(name), std::type_index(typeid(T)));
    if constexpr (!std::is_abstract_v<T>) info.make = [] { return std::unique_ptr<Component>(new T()); };
    info.tick_hooks = TickHooksOf<T>();
    info.draws = DrawsOf<T>();
    return TypeBuilder<T>(info);
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  /// Enters how the effects reach the tint of the type named `name`; false when there is none.
  bool SetTint(std::string_view name, TintAccess access);
  const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }

 private:
  TypeInfo& Insert(std::string name, std::type_index type);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> by_name_;
  std::unordered_map<std::type_index, TypeInfo*> by_type_;
};

}  // namespace engine
