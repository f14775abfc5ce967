#include "src/elements/SpritePair.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace sparkroll {

void SpritePair::Use(const engine::SpriteRef& sprite) {
  auto* renderer = Owner().GetComponent<engine::SpriteRenderer>();
  // Copied into the room of the path it replaces (the renderer checks a cache slot against its path),
  // so that flowers switching back and forth allocate nothing.
  if (renderer && !(renderer->sprite == sprite)) renderer->sprite = sprite;
}

}  // namespace sparkroll
