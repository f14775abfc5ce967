/*
 * Looks up a menu's parts by path and changes them in place. A missing part, or one without a
 * Text, is passed over, and the setters give their caller no sign of it.
 */
#include "src/ui/ChildParts.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace sparkroll {

engine::Text* ChildText(const engine::SceneObject& parent, std::string_view path) {
  engine::SceneObject* part = parent.FindChild(path);
  return part ? part->GetComponent<engine::Text>() : nullptr;
}

void SetChildText(const engine::SceneObject& parent, std::string_view path, std::string text) {
  if (engine::Text* label = ChildText(parent, path)) label->text = std::move(text);
}

void SetChildActive(const engine::SceneObject& parent, std::string_view path, bool active) {
  if (engine::SceneObject* part = parent.FindChild(path)) part->SetActive(active);
}

}  // namespace sparkroll
