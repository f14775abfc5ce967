// Lays pictures shown one to one into a single translucent surface, in order, so that drawing the
// surface gives what drawing each picture would. Each run of equal stamps (many icons at one pixel) is
// laid down at once: k layers of alpha a cover as one of 1 - (1 - a)^k. Colours are summed premultiplied
// in floats and kept straight in the surface, so the picture over any background is what blending the
// stamps one by one gives, less the rounding of each step. Textures are a software renderer's streaming
// ARGB8888 or RGB888 ones, whose pixels locking gives.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class LayerComposer {
 public:
  /// One picture as it lands: its whole texture at x, y (pixels), mirrored and tinted as asked.
  struct Stamp {
    SDL_Texture* texture = nullptr;
    bool opaque = false;  // every texel opaque (an RGB888 texture)
    int x = 0, y = 0, w = 0, h = 0;
    bool flip_x = false, flip_y = false;
    RenderVertex colour;
  };

  /// The stamps composed into a new ARGB8888 surface (the caller frees it), whose top-left corner goes
  /// at `left`, `top`; nullptr when a texture cannot be read or the picture would be wider or taller
  /// than kMaxTextureSide.
  SDL_Surface* Compose(const Stamp* stamps, int count, int& left, int& top);

 private:
  std::vector<float> layer_;          // premultiplied red, green, blue and alpha per pixel
  std::vector<uint8_t> texel_alpha_;  // the stamp's texels as laid down: alpha
  std::vector<float> texel_colour_;   // and red, green, blue and 255
};

}  // namespace engine
