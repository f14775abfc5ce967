#include "engine/platform/sdl/LayerComposer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/sdl/SoftwareBlit.h"

namespace engine {
namespace {

bool SameColour(const RenderVertex& p, const RenderVertex& q) {
  return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

bool Coloured(const RenderVertex& c) {
  return c.r != 255 || c.g != 255 || c.b != 255;
}

// Laid over one another at the same pixels: a run composed at once.
bool Same(const LayerComposer::Stamp& p, const LayerComposer::Stamp& q) {
  return p.texture == q.texture && p.x == q.x && p.y == q.y && p.flip_x == q.flip_x && p.flip_y == q.flip_y &&
         SameColour(p.colour, q.colour);
}

// The same texels as laid down, wherever they land: a stamp tinted only in alpha keeps its texels and
// is faded by the cover table.
bool Alike(const LayerComposer::Stamp& p, const LayerComposer::Stamp& q) {
  return p.texture == q.texture && p.flip_x == q.flip_x && p.flip_y == q.flip_y && p.colour.r == q.colour.r &&
         p.colour.g == q.colour.g && p.colour.b == q.colour.b &&
         (!Coloured(p.colour) || p.colour.a == q.colour.a);
}

}  // namespace

SDL_Surface* LayerComposer::Compose(const Stamp* stamps, int count, int& left, int& top) {
  if (count <= 0) return nullptr;
  int x0 = stamps[0].x, y0 = stamps[0].y, x1 = x0 + stamps[0].w, y1 = y0 + stamps[0].h;
  for (int i = 1; i < count; ++i) {
    const Stamp& s = stamps[i];
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x + s.w), y1 = std::max(y1, s.y + s.h);
  }
  const int width = x1 - x0, height = y1 - y0;
  if (width <= 0 || height <= 0 || width > static_cast<int>(kMaxTextureSide) ||
      height > static_cast<int>(kMaxTextureSide))
    return nullptr;
  layer_.assign(static_cast<size_t>(width) * height * 4, 0.0f);
  // The stamp's texels as laid down (mirrored, tinted in colour), made once for a run of stamps
  // alike: each with its alpha byte and its colour in floats, alpha counting as a channel of 255.
  using Texel = float __attribute__((vector_size(16)));
  const Stamp* made_for = nullptr;
  // By a texel's alpha: what a run of `cover_run` stamps faded by `cover_fade` covers. A stamp tinted
  // only in alpha (an icon lit or unlit) is faded through this table; one tinted in colour has its
  // texels tinted, and its table is for alpha already tinted.
  float cover[256];
  int cover_run = 0, cover_fade = -1;
  for (int i = 0; i < count;) {
    int run = 1;
    while (i + run < count && Same(stamps[i], stamps[i + run])) ++run;
    const Stamp& s = stamps[i];
    const bool coloured = Coloured(s.colour);
    if (!made_for || !Alike(*made_for, s)) {
      void* src_pixels = nullptr;
      int src_pitch = 0;
      if (SDL_LockTexture(s.texture, nullptr, &src_pixels, &src_pitch) != 0) return nullptr;
      const Uint32 solid = s.opaque ? 0xff000000u : 0;
      texel_alpha_.resize(static_cast<size_t>(s.w) * s.h);
      texel_colour_.resize(texel_alpha_.size() * 4);
      for (int row = 0; row < s.h; ++row) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src_pixels) +
                                                         (s.flip_y ? s.h - 1 - row : row) * src_pitch);
        for (int col = 0; col < s.w; ++col) {
          Uint32 p = in[s.flip_x ? s.w - 1 - col : col] | solid;
          if (coloured) p = TintedTexel(p, s.colour);
          const size_t k = static_cast<size_t>(row) * s.w + col;
          texel_alpha_[k] = static_cast<uint8_t>(p >> 24);
          const Texel c = {static_cast<float>((p >> 16) & 0xff), static_cast<float>((p >> 8) & 0xff),
                           static_cast<float>(p & 0xff), 255.0f};
          std::memcpy(&texel_colour_[k * 4], &c, sizeof c);
        }
      }
      SDL_UnlockTexture(s.texture);
      made_for = &s;
    }
    const int fade = coloured ? 255 : s.colour.a;
    if (run != cover_run || fade != cover_fade) {
      cover_run = run, cover_fade = fade;
      RenderVertex faded;
      faded.a = static_cast<uint8_t>(fade);
      for (Uint32 a = 0; a < 256; ++a) {
        const auto alpha = static_cast<float>(TintedTexel(a << 24, faded) >> 24);
        cover[a] = 1.0f - std::pow(1.0f - alpha / 255.0f, static_cast<float>(run));
      }
    }
    for (int row = 0; row < s.h; ++row) {
      float* px = layer_.data() + ((static_cast<size_t>(s.y - y0 + row) * width) + (s.x - x0)) * 4;
      const size_t first = static_cast<size_t>(row) * s.w;
      for (int col = 0; col < s.w; ++col, px += 4) {
        const float a = cover[texel_alpha_[first + col]];
        if (a == 0) continue;
        Texel c, sum;
        std::memcpy(&c, &texel_colour_[(first + col) * 4], sizeof c);
        std::memcpy(&sum, px, sizeof sum);
        sum = c * (a / 255.0f) + sum * (1 - a);
        std::memcpy(px, &sum, sizeof sum);
      }
    }
    i += run;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  left = x0, top = y0;
  auto byte = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  const float* px = layer_.data();
  for (int row = 0; row < height; ++row) {
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + row * surface->pitch);
    for (int col = 0; col < width; ++col, px += 4) {
      const float a = px[3], straight = a > 0 ? 1 / a : 0;
      dst[col] = a > 0 ? byte(a) << 24 | byte(px[0] * straight) << 16 | byte(px[1] * straight) << 8 |
                             byte(px[2] * straight)
                       : 0;
    }
  }
  return surface;
}

}  // namespace engine
