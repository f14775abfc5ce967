// The direct blends of the software renderer against SDL's own: a translucent fill blended row by row
// gives SDL's pixels exactly, for every channel value, at any row length.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/sdl/SoftwareBlit.h"

namespace {

TEST(SoftwareBlit, ARowBlendedWithAColourIsWhatSdlsFillBlendGives) {
  struct Case {
    Uint8 r, g, b, a;
    int length;  // every length covers the wide steps and both tails
  };
  const Case cases[] = {{255, 0, 0, 128, 256},
                        {0, 0, 0, 204, 255},
                        {17, 200, 93, 1, 258},
                        {255, 255, 255, 254, 257},
                        {90, 30, 240, 77, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << +c.r << "," << +c.g << "," << +c.b << " alpha " << +c.a
                                    << ", " << c.length << " pixels");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.length, 1, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface, nullptr);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    // Every channel takes every value somewhere along the row.
    std::vector<Uint32> start(static_cast<size_t>(c.length));
    for (int x = 0; x < c.length; ++x)
      start[x] = static_cast<Uint32>(x % 256) << 16 | static_cast<Uint32>((x * 7 + 3) % 256) << 8 |
                 static_cast<Uint32>(255 - x % 256);
    std::copy(start.begin(), start.end(), pixels);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(sdl, nullptr);
    SDL_RenderFlush(sdl);
    const std::vector<Uint32> by_sdl(pixels, pixels + c.length);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);

    std::vector<Uint32> row = start;
    const Uint32 add = (c.r * c.a / 255u) << 16 | (c.g * c.a / 255u) << 8 | c.b * c.a / 255u;
    engine::BlendRow(row.data(), c.length, add, 255u - c.a);
    for (int x = 0; x < c.length; ++x)
      ASSERT_EQ(row[x] & 0xffffffu, by_sdl[x] & 0xffffffu)
          << "pixel " << x << " from " << std::hex << start[x];
  }
}

}  // namespace
