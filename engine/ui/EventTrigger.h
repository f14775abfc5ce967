// Pointer-down and pointer-up entries on a UI element (the touch areas of the on-screen controls).
// Each pointer is tracked on its own, so two fingers can hold two elements at once.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Binding.h"

namespace engine {

struct PointerEventData {
  int pointer_id = 0;
  Vec2 position;  // screen pixels
};

enum class TriggerEvent { kPointerDown, kPointerUp };

class EventTrigger : public Component {
 public:
  struct Entry {
    TriggerEvent event = TriggerEvent::kPointerDown;
    std::vector<Binding> bindings;                          // written in the scene
    std::function<void(const PointerEventData&)> callback;  // added at run time
  };
  std::vector<Entry> triggers;

  /// Appends a run-time entry.
  void Add(TriggerEvent event, std::function<void(const PointerEventData&)> callback);
  void Fire(TriggerEvent event, const PointerEventData& data);
};

}  // namespace engine
