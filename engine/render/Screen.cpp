/*
 * Holds one program-wide screen size, 1280 by 720 until it is set, clamping each given dimension
 * to at least 1.
 */
#include "engine/render/Camera.h"

namespace engine {
namespace {
int screen_width = 1280;
int screen_height = 720;
}  // namespace

int Screen::Width() {
  return screen_width;
}
int Screen::Height() {
  return screen_height;
}
void Screen::Set(int width, int height) {
  screen_width = width > 0 ? width : 1;
  screen_height = height > 0 ? height : 1;
}

}  // namespace engine
