#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::Add(TriggerEvent event, std::function<void(const PointerEventData&)> callback) {
  triggers.push_back(Entry{event, {}, std::move(callback)});
}

void EventTrigger::Fire(TriggerEvent event, const PointerEventData& data) {
  // By index, over the entries present now: a handler may append entries while this runs.
  const size_t count = triggers.size();
  for (size_t i = 0; i < count && i < triggers.size(); ++i) {
    if (triggers[i].event != event) continue;
    for (size_t b = 0; b < triggers[i].bindings.size(); ++b) {
      const Binding binding = triggers[i].bindings[b];
      binding.Invoke();
      if (i >= triggers.size()) return;
    }
    if (auto callback = triggers[i].callback) callback(data);
  }
}

}  // namespace engine
