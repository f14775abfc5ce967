// Drawing straight into the pixels of a software renderer's target, for what SDL's software renderer
// does slowly: it walks whole bounding boxes for turned pictures, scales tinted ones through a copy, and
// blends tinted or faded ones and translucent fills by generic per-pixel code. Assumes a 32-bit XRGB
// target that needs no locking, with SDL's queued drawing already flushed into it, and textures that are
// streaming ARGB8888 (translucent) or RGB888 (opaque), so that locking one gives its own pixels. Fills
// match SDL's blending exactly, pictures within two steps a channel (SDL rounds those its own way).
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

/// SDL's software renderer turns coordinates into fixed-point ints; a vertex millions of pixels away
/// (a camera zoomed to nothing, a shape of absurd size) overflows them into garbage and petabyte-sized
/// allocations. Geometry reaching beyond this band around the target is clipped to it or left out.
constexpr float kGuardBand = 16384;

/// Whether a point lies in the guard band; false for NaN too.
inline bool InGuardBand(float x, float y) {
  return std::fabs(x) <= kGuardBand && std::fabs(y) <= kGuardBand;
}

/// The texel `p` (ARGB) with each channel scaled by the tint's, as the blits below tint.
uint32_t TintedTexel(uint32_t p, const RenderVertex& tint);
/// Sets `count` pixels to `pixel`, with the C library's widest stores where its wide characters are 32
/// bits (a plain loop is compiled to one store a pixel).
void FillRow(uint32_t* row, int count, uint32_t pixel);
/// Blends `count` XRGB pixels with a colour: each channel scaled by `keep` / 255 and `add` (the colour's
/// channels already scaled by its alpha) added, as SDL blends a translucent fill.
void BlendRow(uint32_t* row, int count, uint32_t add, uint32_t keep);
/// Fills the rectangles (pixels, as SDL takes them: position and size truncated, at least one pixel)
/// with `colour`, blended as SDL blends a fill, in the part of `target` inside `bounds`; a rectangle
/// reaching out of the guard band is left out. SDL fills opaque rows of more than 16 pixels with
/// streaming stores, slow on rows of a few cache lines, and blends translucent ones by a generic
/// per-pixel path; the rows of a shape are many and short.
void FillInSoftware(SDL_Surface* target, const SDL_Rect& bounds, const Rect* rects, int count,
                    const RenderVertex& colour);
/// Turns the picture (its `uv` part, mirrored as asked) clockwise by `degrees` about the centre of `rect`
/// and blends it, tinted by `colour`, into the part of `target` inside `bounds`.
void TurnInSoftware(SDL_Surface* target, const SDL_Rect& bounds, SDL_Texture* texture, bool opaque,
                    const Rect& rect, const Rect& uv, bool flip_x, bool flip_y, float degrees,
                    const RenderVertex& colour);
/// Blends the whole picture, tinted by `colour`, into the part of `target` inside `bounds`, one to one
/// with its top-left corner at x, y.
void BlendInSoftware(SDL_Surface* target, const SDL_Rect& bounds, SDL_Texture* texture, bool opaque, int x,
                     int y, bool flip_x, bool flip_y, const RenderVertex& colour);

}  // namespace engine
