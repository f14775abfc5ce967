// How the animator and the cutscene player reach the colour (and a label's text) of the components
// that draw an object. SpriteRenderer, Image and Text are entered here by the fx registration; the
// match is by registered type name, so fx touches only these classes' public members, none of their
// code, and any other drawing component can join with one call.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct TintAccess {
  Color& (*color)(Component&) = nullptr;
  std::string* (*text)(Component&) = nullptr;  // nullptr: the type shows no text
};

/// Makes components registered as `type_name` reachable by fx; a later call for the name replaces it.
void RegisterTint(const std::string& type_name, TintAccess access);
/// The first live component of `object` with a registered tint (and a text, when `with_text`), or
/// nullptr; `access` receives how to reach it. Looks types up by name: cache the result.
Component* FindTinted(const SceneObject& object, TintAccess& access, bool with_text = false);

}  // namespace engine
