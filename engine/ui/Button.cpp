#include "engine/ui/Button.h"

#include <algorithm>

namespace engine {

Button::ListenerId Button::AddListener(std::function<void()> listener) {
  const ListenerId id = next_id_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Button::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Button::RemoveAllListeners() {
  listeners_.clear();
}

void Button::Click() {
  // Copies: a handler may add or remove listeners, or change the bindings, while the click runs.
  const std::vector<Binding> bindings = on_click;
  const auto listeners = listeners_;
  for (const Binding& binding : bindings) binding.Invoke();
  for (const auto& [id, listener] : listeners)
    if (listener) listener();
}

Color Button::Tint() const {
  if (!interactable) return disabled_color;
  if (pressed_) return pressed_color;
  return normal_color;
}

}  // namespace engine
