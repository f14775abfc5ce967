// The orthographic camera: the first active Camera in the scene is the one the world is drawn with.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographic_size = 5;  // half the view height in world units
  /// Half the narrowest view width in world units (0: none). A tall window widens the view
  /// vertically instead of shrinking what lies ahead of the player.
  float min_half_width = 0;
  Color background{0.05f, 0.06f, 0.1f, 1};

  /// Half the view's height and width in world units on a screen of `screen` pixels.
  Vec2 HalfExtent(Vec2 screen) const;
  /// Screen pixels per world unit on a screen of `screen` pixels.
  float PixelsPerUnit(Vec2 screen) const;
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
