/*
 * Finds a binding's target and runs the named operation on each living component there that offers
 * it for the argument's kind, logging an error if the object or the operation is missing.
 */
#include "engine/ui/Binding.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Binding::Invoke() const {
  SceneObject* object = target.Get();
  if (!object) {
    Log::Error("binding " + operation + ": its target object is missing");
    return;
  }
  const std::string where = "binding " + operation + " on '" + object->Path() + "'";
  // Receivers first: an operation may add components to the target.
  std::vector<std::pair<Component*, const OperationInfo*>> receivers;
  for (const auto& c : object->Components())
    if (c->IsAlive())
      if (const OperationInfo* op = c->Type().FindOperation(operation, KindOf(argument)))
        receivers.emplace_back(c.get(), op);
  if (receivers.empty()) {
    Log::Error(where + ": no component there has this operation");
    return;
  }
  Ref<SceneObject> alive(object);
  for (auto& [component, op] : receivers) {
    // An operation may destroy the target, so the reference is tested before each call; the
    // remaining component pointers must not be used once it is gone.
    if (!alive) return;
    InvokeOperation(*component, *op, argument, where);
  }
}

}  // namespace engine
