// How the animator and the cutscene player reach the colour (and a label's text) of the components
// that draw an object. The access is kept in the type table, beside the type's fields: SpriteRenderer,
// Image and Text are entered by the fx registration, by registered type name, so fx touches only these
// classes' public members, none of their code, and any other drawing component can join with one call.
#pragma once

#include <string>

#include "engine/core/Registry.h"

namespace engine {

class SceneObject;

/// Makes components registered in `registry` as `type_name` reachable by fx; a later call for the name
/// replaces it. A warning when no such type is registered.
void RegisterTint(Registry& registry, const std::string& type_name, TintAccess access);
/// The first live component of `object` with a registered tint (and a text, when `with_text`), or
/// nullptr; `access` receives how to reach it. Walks the components: cache the result.
Component* FindTinted(const SceneObject& object, TintAccess& access, bool with_text = false);

}  // namespace engine
