/*
 * Converts points between world units and screen pixels around the owner's position, using one
 * scale for both axes and flipping y.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Half the screen height spans orthographic_size units: 720 pixels at size 5 give 72. The floor
// avoids dividing by zero.
float PixelsPerUnit(float orthographic_size, Vec2 screen) {
  return screen.y / (2 * (orthographic_size > 1e-6f ? orthographic_size : 1e-6f));
}
}  // namespace

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screen) const {
  const Vec2 centre = Owner().Position().xy();
  const float k = PixelsPerUnit(orthographic_size, screen);
  return {screen.x / 2 + (world.x - centre.x) * k, screen.y / 2 - (world.y - centre.y) * k};
}

// Exact inverse of WorldToScreen for the same screen, whose height must be non-zero.
Vec2 Camera::ScreenToWorld(Vec2 pixel, Vec2 screen) const {
  const Vec2 centre = Owner().Position().xy();
  const float k = PixelsPerUnit(orthographic_size, screen);
  return {centre.x + (pixel.x - screen.x / 2) / k, centre.y - (pixel.y - screen.y / 2) / k};
}

}  // namespace engine
