// The orthographic camera: the first active Camera in the scene is the one the world is drawn with.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographic_size = 5;  // half the view height in world units
  Color background{0.05f, 0.06f, 0.1f, 1};

  /// World point to screen pixels (origin top-left) for a screen of `screen` pixels.
  Vec2 WorldToScreen(Vec2 world, Vec2 screen) const;
  Vec2 ScreenToWorld(Vec2 pixel, Vec2 screen) const;
};

/// Screen size in pixels (the window's drawable size, or --size when headless).
class Screen {
 public:
  static int Width();
  static int Height();
  static void Set(int width, int height);
};

}  // namespace engine
