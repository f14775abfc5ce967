#include "engine/platform/sdl/SoftwareBlit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace engine {
namespace {

// (v + (v >> 8) + 1) >> 8: v / 255 for a product of two bytes, without dividing.
Uint32 Div255(Uint32 v) {
  return (v + (v >> 8) + 1) >> 8;
}

// `p` (XRGB) laid over `d` with alpha `a`: each channel (p * a + d * (255 - a)) / 255, red and blue side
// by side in one word.
[[gnu::always_inline]] inline Uint32 Over(Uint32 d, Uint32 p, Uint32 a) {
  const Uint32 keep = 255 - a;
  const Uint32 rb = (p & 0xff00ffu) * a + (d & 0xff00ffu) * keep;
  const Uint32 g = ((p >> 8) & 0xffu) * a + ((d >> 8) & 0xffu) * keep;
  return (((rb + ((rb >> 8) & 0xff00ffu) + 0x10001u) >> 8) & 0xff00ffu) | Div255(g) << 8;
}

// Puts texel `p` (ARGB) over `out`: tinted when asked, copied when opaque, blended when translucent.
// Inlined into the loops that call it per pixel, where its branches are the same pixel after pixel.
[[gnu::always_inline]] inline void PutTexel(Uint32& out, Uint32 p, bool tinted, const RenderVertex& tint,
                                            Uint32 target_alpha) {
  if (tinted) p = TintedTexel(p, tint);
  const Uint32 a = p >> 24;
  if (a == 255)
    out = p | target_alpha;
  else if (a != 0)
    out = Over(out, p, a) | target_alpha;
}

// PutTexel over `count` pixels, each texel or'ed with `solid` first, four at a time: each byte widened to
// a 16-bit lane (the compiler's portable vectors), where a product of two bytes divided by 255 as
// Div255 does is the same as in Over and TintedTexel, so the pixels are PutTexel's to the bit.
void PutTexels(Uint32* out, const Uint32* texels, int count, Uint32 solid, bool tinted,
               const RenderVertex& tint, Uint32 target_alpha) {
  using Bytes = uint8_t __attribute__((vector_size(16)));
  using Lanes = uint16_t __attribute__((vector_size(32)));
  using Words = uint32_t __attribute__((vector_size(16)));
  const uint16_t tb = tint.b, tg = tint.g, tr = tint.r, ta = tint.a;  // little-endian ARGB: B, G, R, A
  const Lanes tint4 = {tb, tg, tr, ta, tb, tg, tr, ta, tb, tg, tr, ta, tb, tg, tr, ta};
  const Words solid4 = {solid, solid, solid, solid},
              target4 = {target_alpha, target_alpha, target_alpha, target_alpha};
  auto div255 = [](Lanes& v) { v = (v + (v >> 8) + 1) >> 8; };  // in place: no vector crosses a call
  int x = 0;
  for (; x + 3 < count; x += 4) {
    Words pw, dw;
    std::memcpy(&pw, texels + x, sizeof pw);
    std::memcpy(&dw, out + x, sizeof dw);
    pw |= solid4;
    Bytes pb, db;
    std::memcpy(&pb, &pw, sizeof pb);
    Lanes p = __builtin_convertvector(pb, Lanes);
    if (tinted) {
      p *= tint4;
      div255(p);
      const Bytes tinted_bytes = __builtin_convertvector(p, Bytes);
      std::memcpy(&pw, &tinted_bytes, sizeof pw);
    }
    const Words alpha = pw >> 24;
    if ((alpha[0] | alpha[1] | alpha[2] | alpha[3]) == 0) continue;
    std::memcpy(&db, &dw, sizeof db);
    // Each pixel's alpha in all four of its bytes, by shifts (a shuffle of lanes is not in SSE2).
    Words spread = alpha | alpha << 8;
    spread |= spread << 16;
    Bytes spread_bytes;
    std::memcpy(&spread_bytes, &spread, sizeof spread_bytes);
    const Lanes a = __builtin_convertvector(spread_bytes, Lanes);
    Lanes blended = p * a + __builtin_convertvector(db, Lanes) * (255 - a);
    div255(blended);
    const Bytes blended_bytes = __builtin_convertvector(blended, Bytes);
    Words result;
    std::memcpy(&result, &blended_bytes, sizeof result);
    // As PutTexel: an opaque texel keeps its alpha byte, a clear one leaves the pixel as it was.
    result = (result & 0xffffffu) | target4 | (alpha == 255 ? 0xff000000u : 0u);
    result = alpha == 0 ? dw : result;
    std::memcpy(out + x, &result, sizeof result);
  }
  for (; x < count; ++x) PutTexel(out[x], texels[x] | solid, tinted, tint, target_alpha);
}

// Texels gathered (turned or mirrored) into a run on the stack before they are blended together.
constexpr int kGathered = 2048;

}  // namespace

uint32_t TintedTexel(uint32_t p, const RenderVertex& tint) {
  return Div255((p >> 24) * tint.a) << 24 | Div255(((p >> 16) & 0xff) * tint.r) << 16 |
         Div255(((p >> 8) & 0xff) * tint.g) << 8 | Div255((p & 0xff) * tint.b);
}

void FillRow(uint32_t* row, int count, uint32_t pixel) {
  if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
    std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(pixel), static_cast<size_t>(count));
  } else {
    std::fill_n(row, count, pixel);
  }
}

// Four pixels at a time, each byte widened to a 16-bit lane (the compiler's portable vectors, so that
// it uses the widest registers it has without asking for any), then two at a time in 16-bit lanes of
// one word. A lane's product of two bytes is divided by 255 as (v + (v >> 8) + 1) >> 8, which is exact
// for those.
void BlendRow(uint32_t* row, int count, uint32_t add, uint32_t keep) {
  using Bytes = uint8_t __attribute__((vector_size(16)));
  using Lanes = uint16_t __attribute__((vector_size(32)));
  using Words = uint32_t __attribute__((vector_size(16)));
  const Words add4 = {add, add, add, add};
  const Words colour_bits = {0xffffffu, 0xffffffu, 0xffffffu, 0xffffffu};
  int x = 0;
  for (; x + 3 < count; x += 4) {
    Bytes d;
    std::memcpy(&d, row + x, sizeof d);
    Lanes v = __builtin_convertvector(d, Lanes) * static_cast<uint16_t>(keep);
    v = (v + (v >> 8) + 1) >> 8;
    const Bytes scaled = __builtin_convertvector(v, Bytes);
    Words out;
    std::memcpy(&out, &scaled, sizeof out);
    out = (out & colour_bits) + add4;
    std::memcpy(row + x, &out, sizeof out);
  }
  constexpr uint64_t kLanes = 0x00ff00ff00ff00ffull, kOnes = 0x0001000100010001ull;
  auto scale = [keep](uint64_t lanes) {
    const uint64_t v = lanes * keep;
    return ((v + ((v >> 8) & kLanes) + kOnes) >> 8) & kLanes;
  };
  const uint64_t add2 = static_cast<uint64_t>(add) << 32 | add;
  for (; x + 1 < count; x += 2) {
    uint64_t d;
    std::memcpy(&d, row + x, sizeof d);
    d = (scale(d & kLanes) | scale((d >> 8) & kLanes) << 8) & 0x00ffffff00ffffffull;
    d += add2;
    std::memcpy(row + x, &d, sizeof d);
  }
  if (x < count) {
    const uint64_t d = row[x];
    row[x] = static_cast<Uint32>(((scale(d & kLanes) | scale((d >> 8) & kLanes) << 8) & 0xffffffu) + add);
  }
}

void FillInSoftware(SDL_Surface* target, const SDL_Rect& bounds, const Rect* rects, int count,
                    const RenderVertex& colour) {
  const Uint32 a = colour.a, keep = 255 - a;
  const Uint32 pixel = static_cast<Uint32>(colour.r) << 16 | static_cast<Uint32>(colour.g) << 8 | colour.b |
                       target->format->Amask;
  // As SDL blends a fill: both parts scaled down, then added.
  const Uint32 add =
      (pixel & 0xff000000u) | (colour.r * a / 255) << 16 | (colour.g * a / 255) << 8 | colour.b * a / 255;
  for (int i = 0; i < count && a > 0; ++i) {
    const Rect& r = rects[i];
    if (!InGuardBand(r.x, r.y) || !InGuardBand(r.x + r.w, r.y + r.h)) continue;
    SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
                  std::max(static_cast<int>(r.h), 1)};
    if (!SDL_IntersectRect(&area, &bounds, &area)) continue;
    for (int y = area.y; y < area.y + area.h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + area.x;
      if (a == 255)
        FillRow(row, area.w, pixel);
      else
        BlendRow(row, area.w, add, keep);
    }
  }
}

// Each target pixel whose centre falls inside the turned rectangle takes the texel under it (nearest, as
// SDL samples triangles), tinted and blended straight into the target. Only the part inside the clip and
// the target is turned.
void TurnInSoftware(SDL_Surface* target, const SDL_Rect& bounds, SDL_Texture* texture, bool opaque,
                    const Rect& rect, const Rect& uv, bool flip_x, bool flip_y, float degrees,
                    const RenderVertex& colour) {
  const float angle = degrees * kDegToRad, cs = std::cos(angle), sn = std::sin(angle);
  const float cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
  const float reach_x = (std::fabs(rect.w * cs) + std::fabs(rect.h * sn)) / 2;
  const float reach_y = (std::fabs(rect.w * sn) + std::fabs(rect.h * cs)) / 2;
  const int x0 = std::max(static_cast<int>(std::floor(cx - reach_x)), bounds.x);
  const int y0 = std::max(static_cast<int>(std::floor(cy - reach_y)), bounds.y);
  const int x1 = std::min(static_cast<int>(std::ceil(cx + reach_x)), bounds.x + bounds.w);
  const int y1 = std::min(static_cast<int>(std::ceil(cy + reach_y)), bounds.y + bounds.h);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  int tex_w = 0, tex_h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tex_w, &tex_h);
  // A software renderer's streaming texture locks onto its own pixels, so they can be read.
  void* src_pixels = nullptr;
  int src_pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &src_pixels, &src_pitch) != 0) return;
  // Texel coordinates, in 16.16 fixed point, are affine in the target pixel: a step right in the target is
  // a fixed step across the picture. Per row, the columns inside the rectangle are found first.
  const float per_x = uv.w * static_cast<float>(tex_w) / rect.w * (flip_x ? -1.0f : 1.0f);
  const float per_y = uv.h * static_cast<float>(tex_h) / rect.h * (flip_y ? -1.0f : 1.0f);
  const float start_u = (flip_x ? uv.x + uv.w : uv.x) * static_cast<float>(tex_w);
  const float start_v = (flip_y ? uv.y + uv.h : uv.y) * static_cast<float>(tex_h);
  const int max_u =
      std::clamp(static_cast<int>(std::ceil(std::max(uv.x, uv.x + uv.w) * tex_w)), 1, tex_w) - 1;
  const int max_v =
      std::clamp(static_cast<int>(std::ceil(std::max(uv.y, uv.y + uv.h) * tex_h)), 1, tex_h) - 1;
  const int min_u = std::clamp(static_cast<int>(std::min(uv.x, uv.x + uv.w) * tex_w), 0, max_u);
  const int min_v = std::clamp(static_cast<int>(std::min(uv.y, uv.y + uv.h) * tex_h), 0, max_v);
  constexpr float kOne = 65536;
  const auto du = static_cast<int32_t>(cs * per_x * kOne), dv = static_cast<int32_t>(-sn * per_y * kOne);
  const bool tinted = colour.r != 255 || colour.g != 255 || colour.b != 255 || colour.a != 255;
  const Uint32 solid = opaque ? 0xff000000u : 0, target_alpha = target->format->Amask;
  Uint32 gathered[kGathered];
  const Uint32* gathered_row = nullptr;  // the texels gathered: of this row, from this column and u
  int gathered_col = 0, gathered_run = 0;
  int32_t gathered_u = 0;
  // Narrows [first, last) to the columns c with 0 <= start + c * step < hi, for one coordinate of the
  // rectangle's frame.
  auto inside = [w](float start, float step, float hi, int& first, int& last) {
    if (std::fabs(step) < 1e-6f) {
      if (!(start >= 0 && start < hi)) last = first;
      return;
    }
    const float a = -start / step, b = (hi - start) / step, limit = static_cast<float>(w);
    first = std::max(first, static_cast<int>(std::ceil(std::clamp(std::min(a, b) - 1e-4f, 0.0f, limit))));
    last = std::min(last, static_cast<int>(std::ceil(std::clamp(std::max(a, b) + 1e-4f, 0.0f, limit))));
  };
  for (int row = 0; row < h; ++row) {
    auto* out =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + (y0 + row) * target->pitch) + x0;
    // The first pixel centre in the rectangle's own frame (turned back), from its top-left corner.
    const float dx = static_cast<float>(x0) + 0.5f - cx, dy = static_cast<float>(y0 + row) + 0.5f - cy;
    const float lx = dx * cs + dy * sn + rect.w / 2, ly = -dx * sn + dy * cs + rect.h / 2;
    int first = 0, last = w;
    inside(lx, cs, rect.w, first, last);
    inside(ly, -sn, rect.h, first, last);
    auto u = static_cast<int32_t>((start_u + (lx + first * cs) * per_x) * kOne);
    auto v = static_cast<int32_t>((start_v + (ly - first * sn) * per_y) * kOne);
    // The row's texels are gathered a run at a time, then blended together.
    for (int col = first; col < last;) {
      const int run = std::min(last - col, kGathered);
      auto texel_row = [&](int32_t at) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src_pixels) +
                                               std::clamp(at >> 16, min_v, max_v) * src_pitch);
      };
      if (dv == 0) {  // upright: the whole row from one row of texels
        const Uint32* texels = texel_row(v);
        // A picture scaled up shows a row of texels on several rows: gathered once.
        const bool whole = run == last - first;
        const bool same =
            whole && texels == gathered_row && col == gathered_col && run == gathered_run && u == gathered_u;
        gathered_row = whole ? texels : nullptr, gathered_col = col, gathered_run = run, gathered_u = u;
        if (!same)
          for (int k = 0; k < run; ++k, u += du) gathered[k] = texels[std::clamp(u >> 16, min_u, max_u)];
      } else {
        for (int k = 0; k < run; ++k, u += du, v += dv)
          gathered[k] = texel_row(v)[std::clamp(u >> 16, min_u, max_u)];
      }
      PutTexels(out + col, gathered, run, solid, tinted, colour, target_alpha);
      col += run;
    }
  }
  SDL_UnlockTexture(texture);
}

void BlendInSoftware(SDL_Surface* target, const SDL_Rect& bounds, SDL_Texture* texture, bool opaque, int x,
                     int y, bool flip_x, bool flip_y, const RenderVertex& colour) {
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  SDL_Rect area{x, y, w, h};
  if (!SDL_IntersectRect(&area, &bounds, &area)) return;
  void* src_pixels = nullptr;
  int src_pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &src_pixels, &src_pitch) != 0) return;
  const bool tinted = colour.r != 255 || colour.g != 255 || colour.b != 255 || colour.a != 255;
  const Uint32 solid = opaque ? 0xff000000u : 0, target_alpha = target->format->Amask;
  Uint32 mirrored[kGathered];
  for (int row = area.y; row < area.y + area.h; ++row) {
    const int src_row = flip_y ? h - 1 - (row - y) : row - y;
    const auto* in =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src_pixels) + src_row * src_pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + row * target->pitch) + area.x;
    if (!flip_x) {
      PutTexels(out, in + (area.x - x), area.w, solid, tinted, colour, target_alpha);
      continue;
    }
    for (int col = 0; col < area.w;) {
      const int run = std::min(area.w - col, kGathered);
      for (int k = 0; k < run; ++k) mirrored[k] = in[w - 1 - (area.x - x + col + k)];
      PutTexels(out + col, mirrored, run, solid, tinted, colour, target_alpha);
      col += run;
    }
  }
  SDL_UnlockTexture(texture);
}

}  // namespace engine
