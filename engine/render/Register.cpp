/*
 * Ties string names to the rendering component types and to pointers to their members, in one
 * function that fills the registry passed in. Each Add starts a chain, and the Field calls after
 * it belong to that type.
 */
#include "engine/render/Register.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/CoverView.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents(Registry& registry) {
  // The strings are separate from the C++ identifiers: renaming a member in code leaves its
  // registered name unchanged unless the string is edited too.
  registry.Add<Camera>("Camera")
      .Field("orthographic_size", &Camera::orthographic_size)
      .Field("min_half_width", &Camera::min_half_width)
      .Field("background", &Camera::background);
  // Only the margin is registered; the scale is worked out anew in OnLateFrame.
  registry.Add<CoverView>("CoverView").Field("margin", &CoverView::margin);
  registry.Add<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sorting_layer", &SpriteRenderer::sorting_layer)
      .Field("sorting_order", &SpriteRenderer::sorting_order)
      .Field("size", &SpriteRenderer::size)
      .Field("pixels_per_unit", &SpriteRenderer::pixels_per_unit)
      .Field("pivot", &SpriteRenderer::pivot)
      .Field("flip_x", &SpriteRenderer::flip_x)
      .Field("whole_pixels", &SpriteRenderer::whole_pixels);
  // Names such as "size" and "sorting_layer" also occur under SpriteRenderer; each is bound to its
  // own class's member.
  registry.Add<ShapeRenderer>("ShapeRenderer")
      .Field("shape", &ShapeRenderer::shape)
      .Field("size", &ShapeRenderer::size)
      .Field("radius", &ShapeRenderer::radius)
      .Field("points", &ShapeRenderer::points)
      .Field("offset", &ShapeRenderer::offset)
      .Field("fill_color", &ShapeRenderer::fill_color)
      .Field("filled", &ShapeRenderer::filled)
      .Field("outline_color", &ShapeRenderer::outline_color)
      .Field("outline_width", &ShapeRenderer::outline_width)
      .Field("sorting_layer", &ShapeRenderer::sorting_layer)
      .Field("sorting_order", &ShapeRenderer::sorting_order);
}

}  // namespace engine
