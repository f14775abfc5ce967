// The direct blends of the software renderer against SDL's own: a translucent fill blended row by row
// gives SDL's pixels exactly, for every channel value, at any row length. A tinted or faded picture
// blended one to one (straight, mirrored, or through the turned path at no angle) is within two steps of
// SDL's in every channel (SDL rounds its picture blends its own way) and exactly what blending each
// pixel alone gives, a product of two bytes divided by 255 as (v + (v >> 8) + 1) >> 8; scaled up twice
// through the turned path, it is that of the nearest texels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

// A picture whose texels take every alpha with varied colours, drawn over a varied background.
class PictureBlendTest : public testing::Test {
 protected:
  static constexpr int kW = 37, kH = 9;  // 37: the four-pixel steps and a tail; 9 × 37 > 256 alphas

  void SetUp() override {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 2 * kW + 6, 2 * kH + 4, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(target_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(sdl_, nullptr);
    texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    ASSERT_NE(texture_, nullptr);
    std::vector<Uint32> texels(kW * kH);
    for (int i = 0; i < kW * kH; ++i)
      texels[i] = static_cast<Uint32>(i % 256) << 24 | static_cast<Uint32>((i * 53) % 256) << 16 |
                  static_cast<Uint32>((i * 11 + 7) % 256) << 8 | static_cast<Uint32>(255 - (i * 3) % 256);
    SDL_UpdateTexture(texture_, nullptr, texels.data(), kW * 4);
  }
  void TearDown() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (target_) SDL_FreeSurface(target_);
  }
  void Paint() {
    auto* pixels = static_cast<Uint32*>(target_->pixels);
    for (int i = 0; i < target_->w * target_->h; ++i)
      pixels[i] = static_cast<Uint32>((i * 29) % 256) << 16 | static_cast<Uint32>((i * 7) % 256) << 8 |
                  static_cast<Uint32>((i * 91 + 40) % 256);
  }
  std::vector<Uint32> Pixels() const {
    const auto* pixels = static_cast<const Uint32*>(target_->pixels);
    std::vector<Uint32> out(pixels, pixels + target_->w * target_->h);
    for (Uint32& p : out) p &= 0xffffffu;
    return out;
  }
  std::vector<Uint32> BySdl(const engine::RenderVertex& tint, bool flip_x) {
    Paint();
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture_, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture_, tint.a);
    const SDL_Rect dst{3, 2, kW, kH};
    SDL_RenderCopyEx(sdl_, texture_, nullptr, &dst, 0, nullptr, flip_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_RenderFlush(sdl_);
    return Pixels();
  }

  // Each pixel alone, `scale` pixels a texel each way: tinted, then laid over the background with its alpha.
  std::vector<Uint32> OneByOne(const engine::RenderVertex& tint, bool flip_x, int scale = 1) {
    Paint();
    void* pixels = nullptr;
    int pitch = 0;
    EXPECT_EQ(SDL_LockTexture(texture_, nullptr, &pixels, &pitch), 0);
    auto div255 = [](Uint32 v) { return (v + (v >> 8) + 1) >> 8; };
    for (int y = 0; y < kH * scale; ++y)
      for (int x = 0; x < kW * scale; ++x) {
        const int u = x / scale, v = y / scale;
        const Uint32 p = static_cast<const Uint32*>(pixels)[v * pitch / 4 + (flip_x ? kW - 1 - u : u)];
        Uint32& d = static_cast<Uint32*>(target_->pixels)[(y + 2) * target_->w + x + 3];
        const Uint32 a = div255((p >> 24) * tint.a);
        const Uint32 t[3] = {div255((p & 0xff) * tint.b), div255(((p >> 8) & 0xff) * tint.g),
                             div255(((p >> 16) & 0xff) * tint.r)};
        if (a == 0) continue;
        Uint32 out = 0;
        for (int c = 0; c < 3; ++c) out |= div255(t[c] * a + ((d >> (8 * c)) & 0xff) * (255 - a)) << (8 * c);
        d = out;
      }
    SDL_UnlockTexture(texture_);
    return Pixels();
  }
  void ExpectSame(const std::vector<Uint32>& drawn, const std::vector<Uint32>& wanted, int tolerance,
                  const char* how) {
    int differing = 0, first = -1;
    for (size_t i = 0; i < drawn.size(); ++i)
      for (int c = 0; c < 3; ++c) {
        const int got = static_cast<int>((drawn[i] >> (8 * c)) & 0xff);
        const int want = static_cast<int>((wanted[i] >> (8 * c)) & 0xff);
        if (std::abs(got - want) > tolerance && differing++ == 0) first = static_cast<int>(i);
      }
    EXPECT_EQ(differing, 0) << how << ": first at x " << first % target_->w << ", y " << first / target_->w
                            << std::hex << ": " << (first >= 0 ? drawn[first] : 0) << " against "
                            << (first >= 0 ? wanted[first] : 0);
  }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

TEST_F(PictureBlendTest, ATintedOrFadedPictureBlendsAsSdlBlendsItStraightMirroredOrTurnedByNothing) {
  struct Case {
    engine::RenderVertex tint;
    bool flip_x;
  };
  auto tint = [](Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    engine::RenderVertex v;
    v.r = r, v.g = g, v.b = b, v.a = a;
    return v;
  };
  const Case cases[] = {{tint(255, 255, 255, 255), false},
                        {tint(255, 255, 255, 115), false},
                        {tint(102, 242, 255, 115), false},
                        {tint(17, 200, 93, 255), true},
                        {tint(255, 255, 255, 1), true}};
  const SDL_Rect bounds{0, 0, 2 * kW + 6, 2 * kH + 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tint " << +c.tint.r << "," << +c.tint.g << "," << +c.tint.b << ","
                                    << +c.tint.a << (c.flip_x ? ", mirrored" : ""));
    const std::vector<Uint32> by_sdl = BySdl(c.tint, c.flip_x);
    const std::vector<Uint32> one_by_one = OneByOne(c.tint, c.flip_x);
    ExpectSame(one_by_one, by_sdl, 2, "each pixel alone, against SDL");
    Paint();
    engine::BlendInSoftware(target_, bounds, texture_, false, 3, 2, c.flip_x, false, c.tint);
    ExpectSame(Pixels(), one_by_one, 0, "one to one");
    Paint();
    engine::TurnInSoftware(target_, bounds, texture_, false, {3, 2, kW, kH}, {0, 0, 1, 1}, c.flip_x, false, 0,
                           c.tint);
    ExpectSame(Pixels(), one_by_one, 0, "turned by nothing");
    const std::vector<Uint32> scaled = OneByOne(c.tint, c.flip_x, 2);
    Paint();
    engine::TurnInSoftware(target_, bounds, texture_, false, {3, 2, 2 * kW, 2 * kH}, {0, 0, 1, 1}, c.flip_x,
                           false, 0, c.tint);
    ExpectSame(Pixels(), scaled, 0, "scaled up twice");
  }
}

}  // namespace
