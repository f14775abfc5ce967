// The named parts of a menu that a scene file builds, found below the menu's object by path (as
// FindChild reads it). A scene may leave a part out: the setters then do nothing.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace sparkroll {

/// The Text of the part at `path` below `parent`, when there is one.
engine::Text* ChildText(const engine::SceneObject& parent, std::string_view path);
/// Sets what the part at `path` below `parent` reads.
void SetChildText(const engine::SceneObject& parent, std::string_view path, std::string text);
/// Shows or hides the part at `path` below `parent`.
void SetChildActive(const engine::SceneObject& parent, std::string_view path, bool active);

}  // namespace sparkroll
