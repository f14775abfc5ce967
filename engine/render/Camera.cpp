/*
 * Derives its conversions from HalfExtent, so both directions share one scale, with the owner's
 * position at the screen's centre.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Vec2 Camera::HalfExtent(Vec2 screen) const {
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
  // With size 5, min_half_width 4 and aspect 0.5, 4 / 0.5 = 8 wins over 5, so the half width is
  // exactly 4.
  const float half_height = std::max({orthographic_size, min_half_width / std::max(aspect, 1e-6f), 1e-6f});
  return {half_height * aspect, half_height};
}

float Camera::PixelsPerUnit(Vec2 screen) const {
  return screen.y / (2 * HalfExtent(screen).y);
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screen) const {
  const Vec2 centre = Owner().Position().xy();
  const float k = PixelsPerUnit(screen);
  // World y grows upwards and pixel y downwards, hence the minus.
  return {screen.x / 2 + (world.x - centre.x) * k, screen.y / 2 - (world.y - centre.y) * k};
}

Vec2 Camera::ScreenToWorld(Vec2 pixel, Vec2 screen) const {
  const Vec2 centre = Owner().Position().xy();
  const float k = PixelsPerUnit(screen);
  return {centre.x + (pixel.x - screen.x / 2) / k, centre.y - (pixel.y - screen.y / 2) / k};
}

}  // namespace engine
