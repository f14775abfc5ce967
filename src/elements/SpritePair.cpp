#include "src/elements/SpritePair.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace sparkroll {

void SpritePair::Use(const engine::SpriteRef& sprite) {
  auto* renderer = Owner().GetComponent<engine::SpriteRenderer>();
  if (renderer && !(renderer->sprite == sprite)) renderer->sprite = engine::SpriteRef{sprite.path};
}

}  // namespace sparkroll
