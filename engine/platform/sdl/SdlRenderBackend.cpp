/*
 * Draws the engine's triangles, rectangles, texts and layers through an SDL renderer, and writes
 * pixels straight into the target surface where that renderer is a software one. Pictures and
 * texts pass through Keep, which turns a surface into a texture known by an integer id; draw calls
 * look the id up, and FreeTexture gives it back for reuse. BeginFrame or BeginPart only notes the
 * clear colour, and the clear happens with the first drawing that needs it, or at Present or
 * ReadPixels at the latest. Direct drawing shares its target with SDL's queue, so that queue is
 * flushed before pixels are touched.
 */
#include "engine/platform/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5_webgl.h>
#endif

#include "engine/core/Log.h"
#include "engine/platform/sdl/FontLookup.h"
#include "engine/platform/sdl/SoftwareBlit.h"
#include "engine/platform/sdl/SvgSize.h"

namespace engine {
namespace {

// RenderVertex is handed to SDL_RenderGeometryRaw with strides, so only the colour bytes must match.
static_assert(sizeof(SDL_Color) == 4);
// With r and a three bytes apart, the four channels fill exactly one SDL_Color, which is what lets
// DrawTriangles pass the address of r as a colour pointer.
static_assert(offsetof(RenderVertex, a) == offsetof(RenderVertex, r) + 3);

// Interpolates position, colour and texture coordinates alike, so a cut edge keeps its gradient
// and its picture in place. Channels are rounded, not truncated: from 0 to 255 at t = 0.25 gives
// 63.75, stored as 64.
RenderVertex Mix(const RenderVertex& a, const RenderVertex& b, float t) {
  auto channel = [t](uint8_t p, uint8_t q) {
    return static_cast<uint8_t>(
        std::lround(static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * t));
  };
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, channel(a.r, b.r),     channel(a.g, b.g),
          channel(a.b, b.b),     channel(a.a, b.a),     a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// Clips one polygon against the side of the band given by `axis` (0: x, 1: y) and `sign`.
void ClipSide(const std::vector<RenderVertex>& in, std::vector<RenderVertex>& out, int axis, float sign) {
  // `in` and `out` must be different vectors, since the output is emptied before the input is
  // read.
  out.clear();
  // Positive inside the band: sign 1 keeps coordinates up to kGuardBand, sign -1 those down to
  // -kGuardBand.
  auto distance = [axis, sign](const RenderVertex& v) { return kGuardBand - sign * (axis == 0 ? v.x : v.y); };
  for (size_t i = 0; i < in.size(); ++i) {
    const RenderVertex& a = in[i];
    const RenderVertex& b = in[(i + 1) % in.size()];
    const float da = distance(a), db = distance(b);
    if (da >= 0) out.push_back(a);
    // An edge that changes sides adds its crossing point after the kept corner, so the outline
    // stays in order. With da = 10 and db = -30 the cut lies at t = 10 / 40 = 0.25. The divisor
    // cannot be zero here, as one distance is negative and the other is not.
    if ((da >= 0) != (db >= 0)) out.push_back(Mix(a, b, da / (da - db)));
  }
}

// True when no pixel of the image lets the background through; such a texture is copied without
// blending, which the software renderer does at the speed of memory.
bool Opaque(SDL_Surface* surface) {
  // Answers false whenever opacity is not proven: for a colour key, a palette, an alpha format
  // that is not 32-bit, or a surface that cannot be locked. A wrong false only costs speed, while
  // a wrong true would lose the transparency. The scan stops at the first pixel whose alpha is not
  // full.
  const SDL_PixelFormat* f = surface->format;
  if (SDL_HasColorKey(surface)) return false;
  if (!SDL_ISPIXELFORMAT_ALPHA(f->format)) return f->palette == nullptr;
  if (f->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; opaque && y < surface->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; opaque && x < surface->w; ++x) opaque = (row[x] & f->Amask) == f->Amask;
  }
  SDL_UnlockSurface(surface);
  return opaque;
}

// The opaque colour a text is rasterised in.
SDL_Color TextColour(Color c) {
  auto channel = [](float v) {
    return static_cast<Uint8>(std::lround(std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// A texture made for this size, give or take rounding (or an aspect off by a hair), is shown one to one,
// centred, which the software renderer copies several times faster than it scales: where it goes.
bool OneToOne(const Rect& rect, const Rect& uv, int w, int h, Rect& shown) {
  // The tolerance is one texel or half a percent of the shown size, whichever is larger: a
  // rectangle 100 wide accepts 99 to 101 texels, one 1000 wide accepts 995 to 1005.
  auto near = [](float shown_size, int texels) {
    return std::fabs(shown_size - static_cast<float>(texels)) <= std::max(1.0f, 0.005f * shown_size);
  };
  if (!(uv.x == 0 && uv.y == 0 && uv.w == 1 && uv.h == 1 && near(rect.w, w) && near(rect.h, h))) return false;
  // The difference is split between both sides: a 100-texel picture in a 103-wide rectangle starts
  // 1.5 to the right of its left edge.
  shown = {rect.x + (rect.w - static_cast<float>(w)) / 2, rect.y + (rect.h - static_cast<float>(h)) / 2,
           static_cast<float>(w), static_cast<float>(h)};
  return true;
}

// The whole pixels a box touches. Clamped as floats first: a clip of a huge or infinite UI box does not
// fit an int.
SDL_Rect PixelBox(const Rect& box) {
  // The limit of 1e8 also leaves room for the subtraction below: two clamped edges differ by 2e8
  // at most, which still fits an int.
  auto pixel = [](float v) { return static_cast<int>(std::isnan(v) ? 0.0f : std::clamp(v, -1e8f, 1e8f)); };
  const int x0 = pixel(std::floor(box.x)), y0 = pixel(std::floor(box.y));
  const int x1 = pixel(std::ceil(box.x + box.w)), y1 = pixel(std::ceil(box.y + box.h));
  // The near edge is rounded down and the far one up, so x = 10.4 with w = 5.2 covers pixels 10 to
  // 15: x0 = 10, x1 = 16, width 6. A box with negative size becomes an empty one instead of a
  // rectangle with negative width.
  return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

// In the page the picture stays between frames only if the WebGL canvas preserves its drawing, which
// the page's shell asks for; elsewhere an accelerated renderer's buffers are swapped and undefined.
bool CanvasKeepsDrawing() {
#ifdef __EMSCRIPTEN__
  // The attributes are those of the context current at this moment, so the renderer has to exist
  // before the question is asked; with no current context the answer is false.
  EmscriptenWebGLContextAttributes attributes{};
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
  return context > 0 &&
         emscripten_webgl_get_context_attributes(context, &attributes) == EMSCRIPTEN_RESULT_SUCCESS &&
         attributes.preserveDrawingBuffer;
#else
  return false;
#endif
}

bool White(const RenderVertex& c) {
  return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

// Takes over the renderer: ReplaceRenderer or the destructor destroys it. A failure of SDL_ttf or
// a missing font does not stop construction; pictures still draw, and the text methods return
// empty results.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) {
  ReplaceRenderer(renderer);
  ttf_ready_ = TTF_Init() == 0;
  if (!ttf_ready_)
    Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError() + ": texts are not drawn");
  font_file_ = LocateFont();
  const char* bench = std::getenv("ENGINE_BENCH");
  report_first_present_ = bench && std::string_view(bench) == "1";
  // The reserved capacity doubles as the switch for recording in Present, and keeps the vector
  // from reallocating while frames are being timed.
  if (report_first_present_) presented_.reserve(kBenchPresents);
}

SdlRenderBackend::~SdlRenderBackend() {
  if (!presented_.empty()) {
    std::string line = "bench: frames presented at monotonic:";
    char time[32];
    for (double t : presented_) {
      std::snprintf(time, sizeof time, " %.6f", t);
      line += time;
    }
    Log::Info(line);
  }
  // Textures and renderer go first, then the fonts, and SDL_ttf last, because a font must be
  // closed before TTF_Quit. Null entries in fonts_ are sizes that failed to open.
  ReplaceRenderer(nullptr);
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttf_ready_) TTF_Quit();
}

// Also serves as the teardown when given null. Textures belong to the renderer that made them, and
// SDL frees the remaining ones with it, so they are destroyed before it and not after. Ids start
// again from 0 afterwards: an id from before the change no longer names its picture, and
// generation_ counts such changes.
void SdlRenderBackend::ReplaceRenderer(SDL_Renderer* renderer) {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
  opaque_.clear();
  free_ids_.clear();
  ++generation_;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = renderer;
  target_ = nullptr;
  SDL_RendererInfo info{};
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  keeps_picture_ = renderer_ && (software_ || CanvasKeepsDrawing());
  // Blending is the draw state that holds between calls. The methods that switch it off for opaque
  // fills put it back before they return.
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Only records the colour and resets the clip; nothing is drawn yet, so that DrawRect can drop the
// clear when a backdrop covers it. The output size is kept for that test. A NaN channel counts as
// 0, since fmax returns its other argument.
Vec2 SdlRenderBackend::Clear(Color c) {
  in_part_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  auto channel = [](float v) {
    return static_cast<Uint8>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
  };
  clear_.r = channel(c.r), clear_.g = channel(c.g), clear_.b = channel(c.b);
  clear_pending_ = true;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  output_w_ = w, output_h_ = h;
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Has to run before anything is drawn, read back or presented, or the clear would later wipe what
// was drawn. The flag is dropped first, so later calls in the same frame return at once.
void SdlRenderBackend::ClearIfPending() {
  if (!clear_pending_) return;
  clear_pending_ = false;
  SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
  if (!in_part_) {
    SDL_RenderClear(renderer_);  // the whole target, whatever the clip
    return;
  }
  // SDL's clear ignores the clip: the part is filled instead, under whatever clip is set now.
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  const SDL_Rect part = PixelBox(part_);
  SDL_RenderSetClipRect(renderer_, &part);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &part);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The flag is needed beside the rectangle: SDL reports an unset clip as an empty rectangle, and
  // setting that one back would clip everything away.
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
}

// Asks the renderer for its size in pixels, and falls back to the base class's answer when there
// is no renderer or it cannot tell.
Vec2 SdlRenderBackend::OutputSize(int width, int height) {
  int w = 0, h = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
    return RenderBackend::OutputSize(width, height);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlRenderBackend::BeginFrame(int, int, Color clear) {
  return Clear(clear);
}

// Clear resets both the clip and in_part_, so the part is set up after it. The size returned is
// that of the whole output, not of the part: coordinates stay those of the full picture.
Vec2 SdlRenderBackend::BeginPart(int, int, Color clear, const Rect& part) {
  const Vec2 size = Clear(clear);
  in_part_ = true;
  part_ = part;
  const SDL_Rect box = PixelBox(part);
  SDL_RenderSetClipRect(renderer_, &box);
  return size;
}

void SdlRenderBackend::SetClip(const Rect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect r = PixelBox(*clip);
  SDL_RenderSetClipRect(renderer_, &r);
}

// Rebuilds the triangles, cut to the guard band, in clipped_vertices_ and clipped_indices_, which
// hold the result until the next call. Each triangle is cut by four sides in turn, so it can end
// with up to seven corners or vanish. Indices beyond the last full three are ignored.
void SdlRenderBackend::ClipToBand(const RenderVertex* vertices, const int* indices, int index_count) {
  clipped_vertices_.clear();
  clipped_indices_.clear();
  for (int i = 0; i + 2 < index_count; i += 3) {
    const RenderVertex& a = vertices[indices[i]];
    const RenderVertex& b = vertices[indices[i + 1]];
    const RenderVertex& c = vertices[indices[i + 2]];
    // One sum tests all six coordinates: a NaN or an infinity stays non-finite through the
    // additions, and opposite infinities give NaN instead of cancelling. Such a triangle has no
    // usable cut and is left out.
    if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) continue;
    polygon_.assign({a, b, c});
    for (int side = 0; side < 4 && !polygon_.empty(); ++side) {
      // Sides 0 and 1 are the upper and lower limits in x, sides 2 and 3 those in y. The swap
      // below makes each result the next input without copying.
      ClipSide(polygon_, scratch_, side / 2, side % 2 ? -1.0f : 1.0f);
      polygon_.swap(scratch_);
    }
    const int base = static_cast<int>(clipped_vertices_.size());
    clipped_vertices_.insert(clipped_vertices_.end(), polygon_.begin(), polygon_.end());
    // A convex outline is split as a fan around its first corner: five corners give (0,1,2),
    // (0,2,3) and (0,3,4), each shifted by `base`. Fewer than three corners give no triangle.
    for (int k = 1; k + 1 < static_cast<int>(polygon_.size()); ++k)
      clipped_indices_.insert(clipped_indices_.end(), {base, base + k, base + k + 1});
  }
}

void SdlRenderBackend::DrawTriangles(int texture, const RenderVertex* vertices, int vertex_count,
                                     const int* indices, int index_count) {
  // Done even if the triangles turn out to lie wholly outside the band.
  ClearIfPending();
  bool in_band = true;
  for (int i = 0; in_band && i < vertex_count; ++i) in_band = InGuardBand(vertices[i].x, vertices[i].y);
  if (!in_band) {
    ClipToBand(vertices, indices, index_count);
    // From here on the local pointers and counts name the clipped copy; the caller's arrays are
    // not changed.
    vertices = clipped_vertices_.data();
    vertex_count = static_cast<int>(clipped_vertices_.size());
    indices = clipped_indices_.data();
    index_count = static_cast<int>(clipped_indices_.size());
    if (index_count == 0) return;
  }
  SDL_Texture* t =
      texture >= 0 && texture < static_cast<int>(textures_.size()) ? textures_[texture] : nullptr;
  // Opaque shapes skip blending: the same pixels, and the software rasteriser fills them much faster.
  bool opaque = !t || opaque_[texture];
  // A single translucent vertex is enough to need blending for the whole batch. A texture id that
  // names nothing leaves `t` null, and the shape is then filled with its vertex colours alone.
  for (int i = 0; opaque && i < vertex_count; ++i) opaque = vertices[i].a == 255;
  if (t)
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  else if (opaque)
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  constexpr int kStride = sizeof(RenderVertex);
  SDL_RenderGeometryRaw(renderer_, t, &vertices->x, kStride, reinterpret_cast<const SDL_Color*>(&vertices->r),
                        kStride, t ? &vertices->u : nullptr, t ? kStride : 0, vertex_count, indices,
                        index_count, sizeof(int));
  if (!t && opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Chooses the cheapest way that gives the picture: triangles when outside the guard band, a fill
// without a texture, SDL's copy for an opaque untinted picture, direct blending in software for
// the rest, and SDL's textured copy where no direct target is available.
void SdlRenderBackend::DrawRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                                const RenderVertex& colour) {
  if (!InGuardBand(rect.x, rect.y) || !InGuardBand(rect.x + rect.w, rect.y + rect.h)) {
    // Rare and absurd: drawn as two triangles, which are clipped to the band.
    const float u0 = flip_x ? uv.x + uv.w : uv.x, u1 = flip_x ? uv.x : uv.x + uv.w;
    // Flipping swaps the ends of the texture range and leaves the corners where they are, so the
    // winding of the two triangles stays the same.
    const float v0 = flip_y ? uv.y + uv.h : uv.y, v1 = flip_y ? uv.y : uv.y + uv.h;
    RenderVertex corners[4] = {colour, colour, colour, colour};
    const float xs[4] = {rect.x, rect.x + rect.w, rect.x + rect.w, rect.x},
                ys[4] = {rect.y, rect.y, rect.y + rect.h, rect.y + rect.h};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i)
      corners[i].x = xs[i], corners[i].y = ys[i], corners[i].u = us[i], corners[i].v = vs[i];
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, corners, 4, indices, 6);
    return;
  }
  const SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
  SDL_Texture* t =
      texture >= 0 && texture < static_cast<int>(textures_.size()) ? textures_[texture] : nullptr;
  if (!t) {
    FillRects(&rect, 1, colour);
    return;
  }
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  SDL_FRect shown = dst;
  if (Rect one; OneToOne(rect, uv, w, h, one)) shown = {one.x, one.y, one.w, one.h};
  // Full white with full alpha changes no pixel, so an opaque texture under it hides whatever lies
  // below. Both the dropped clear and the SDL copy depend on this.
  const bool plain_copy = opaque_[texture] && White(colour);
  // The frame's first picture covering the whole target leaves nothing of the clear to show (a
  // backdrop): clearing first would write every pixel twice.
  if (plain_copy && clear_pending_ && !SDL_RenderIsClipEnabled(renderer_) && shown.x <= 0 && shown.y <= 0 &&
      shown.x + shown.w >= static_cast<float>(output_w_) &&
      shown.y + shown.h >= static_cast<float>(output_h_))
    clear_pending_ = false;
  ClearIfPending();
  if (!plain_copy) {
    // SDL blends a tinted or faded picture by generic per-pixel code several times slower than this, and
    // a scaled one through a scaled copy first (a large glow growing and breathing takes 20 ms at
    // 2560×1440); a scaled one is sampled as a turned one is, by the nearest texel.
    if (SDL_Surface* target = DirectTarget()) {
      // After OneToOne the sizes match exactly, so this comparison picks the unscaled blend; any
      // other size is drawn as a turn by 0 degrees. An empty or negative size draws nothing.
      if (shown.w == static_cast<float>(w) && shown.h == static_cast<float>(h) && uv.x == 0 && uv.y == 0 &&
          uv.w == 1 && uv.h == 1)
        BlendInSoftware(target, DirectBounds(target), t, opaque_[texture], static_cast<int>(shown.x),
                        static_cast<int>(shown.y), flip_x, flip_y, colour);
      else if (shown.w > 0 && shown.h > 0)
        TurnInSoftware(target, DirectBounds(target), t, opaque_[texture],
                       {shown.x, shown.y, shown.w, shown.h}, uv, flip_x, flip_y, 0, colour);
      return;
    }
  }
  SDL_SetTextureBlendMode(t, opaque_[texture] && colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  auto texels = [](float fraction, int size) {
    // Turns a fraction of the picture into whole texels: 0.25 of 200 is 50. The clamp keeps the
    // source rectangle's origin and size each within the texture's own dimensions, and NaN counts
    // as 0.
    return static_cast<int>(
        std::lround(std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f) * size));
  };
  const SDL_Rect src{texels(uv.x, w), texels(uv.y, h), texels(uv.w, w), texels(uv.h, h)};
  SDL_SetTextureColorMod(t, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(t, colour.a);
  const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, t, &src, &shown, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  // Modulation is stored in the texture and outlives the call, so it is put back to neutral.
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

void SdlRenderBackend::DrawTurnedRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                                      float degrees, const RenderVertex& colour) {
  ClearIfPending();
  SDL_Texture* t =
      texture >= 0 && texture < static_cast<int>(textures_.size()) ? textures_[texture] : nullptr;
  // Written as a negated comparison so that a NaN size is refused too. Unlike DrawRect there is no
  // detour through triangles: a rectangle beyond the guard band is not drawn, though a pending
  // clear has already been done.
  if (!t || !(rect.w > 0 && rect.h > 0) || !InGuardBand(rect.x, rect.y) ||
      !InGuardBand(rect.x + rect.w, rect.y + rect.h))
    return;
  if (SDL_Surface* target = DirectTarget()) {
    TurnInSoftware(target, DirectBounds(target), t, opaque_[texture], rect, uv, flip_x, flip_y, degrees,
                   colour);
    return;
  }
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  auto texels = [](float fraction, int size) {
    return static_cast<int>(
        std::lround(std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f) * size));
  };
  const SDL_Rect src{texels(uv.x, w), texels(uv.y, h), texels(uv.w, w), texels(uv.h, h)};
  const SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(t, colour.a);
  const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, t, &src, &dst, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

// Gives the surface to write pixels into, or null, upon which the callers draw through SDL
// instead. It must be 32-bit with red, green and blue at the masks tested below and need no
// locking, as the direct drawing relies on that layout. The window's surface belongs to SDL and is
// asked for on every call, since a resize makes an earlier one invalid; callers neither keep nor
// free it.
SDL_Surface* SdlRenderBackend::DirectTarget() {
  if (!software_) return nullptr;
  SDL_Surface* target = target_;
  if (!target)
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) target = SDL_GetWindowSurface(window);
  if (!target || target->format->BytesPerPixel != 4 || target->format->Rmask != 0xff0000 ||
      target->format->Gmask != 0xff00 || target->format->Bmask != 0xff || SDL_MUSTLOCK(target))
    return nullptr;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies under what is drawn now
  return target;
}

// Writing pixels directly bypasses SDL's clip, so it is applied here by hand. On an 800×600 target
// a clip at (700, 500) of 200×200 leaves 100×100 at that corner; a clip that misses the target
// leaves nothing to draw.
SDL_Rect SdlRenderBackend::DirectBounds(const SDL_Surface* target) const {
  SDL_Rect bounds{0, 0, target->w, target->h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) bounds = {0, 0, 0, 0};
  }
  return bounds;
}

void SdlRenderBackend::FillRects(const Rect* rects, int count, const RenderVertex& colour) {
  // Queued before DirectTarget flushes, so the clear reaches the surface ahead of the pixels
  // written directly.
  ClearIfPending();
  if (SDL_Surface* target = DirectTarget()) {
    FillInSoftware(target, DirectBounds(target), rects, count, colour);
    return;
  }
  filled_.clear();
  for (int i = 0; i < count; ++i)
    if (InGuardBand(rects[i].x, rects[i].y) && InGuardBand(rects[i].x + rects[i].w, rects[i].y + rects[i].h))
      filled_.push_back({rects[i].x, rects[i].y, rects[i].w, rects[i].h});
  if (filled_.empty()) return;
  const bool opaque = colour.a == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
  SDL_RenderFillRectsF(renderer_, filled_.data(), static_cast<int>(filled_.size()));
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Merges several stamps into one new texture, all or nothing: one stamp that DrawRect would not
// blend pixel for pixel makes it return false, with `out` untouched. On success the new id is the
// caller's to give back through FreeTexture.
bool SdlRenderBackend::ComposeLayer(const LayerStamp* stamps, int count, LayerPicture& out) {
  if (!software_ || count <= 0) return false;
  composed_.clear();
  for (int i = 0; i < count; ++i) {
    const LayerStamp& s = stamps[i];
    SDL_Texture* t =
        s.texture >= 0 && s.texture < static_cast<int>(textures_.size()) ? textures_[s.texture] : nullptr;
    if (!t || !InGuardBand(s.rect.x, s.rect.y) || !InGuardBand(s.rect.x + s.rect.w, s.rect.y + s.rect.h))
      return false;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    Rect shown;
    // DrawRect hands an opaque untinted picture to SDL's copy, which places it by its own rounding.
    if (!OneToOne(s.rect, s.uv, w, h, shown) || (opaque_[s.texture] && White(s.colour))) return false;
    // Positions are truncated just as DrawRect does for BlendInSoftware, so the merged picture
    // lands on the same pixels as separate stamps would.
    composed_.push_back({t, opaque_[s.texture], static_cast<int>(shown.x), static_cast<int>(shown.y), w, h,
                         s.flip_x, s.flip_y, s.colour});
  }
  int x = 0, y = 0;
  SDL_Surface* surface = composer_.Compose(composed_.data(), count, x, y);
  if (!surface) return false;
  // Keep copies the pixels into a texture, so the surface can go right after its size has been
  // read. The layer is marked not opaque and will be blended.
  const int id = Keep(surface, false);
  const int width = surface->w, height = surface->h;
  SDL_FreeSurface(surface);
  if (id < 0) return false;
  out = {{id, width, height}, static_cast<float>(x), static_cast<float>(y)};
  return true;
}

void SdlRenderBackend::Present() {
  // Covers a frame in which nothing was drawn: it still has to show the clear colour.
  ClearIfPending();
  if (before_present_) before_present_();
  SDL_RenderPresent(renderer_);
  // Capacity, not size: the vector is still empty at the first present, and it has capacity only
  // if the constructor reserved some.
  if (presented_.capacity() == 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (presented_.size() < kBenchPresents)
    presented_.push_back(static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9);
  if (report_first_present_) {
    report_first_present_ = false;
    char line[96];
    // The nine-digit padding keeps the fraction right: 12 s and 5,000,000 ns print as
    // 12.005000000, where a plain number would read as 12.5.
    std::snprintf(line, sizeof line, "bench: first frame presented at monotonic %lld.%09ld",
                  static_cast<long long>(now.tv_sec), now.tv_nsec);
    Log::Info(line);
  }
}

bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  ClearIfPending();
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  // Widened before multiplying, so a large picture does not overflow int. Rows are packed without
  // padding, which the pitch of width * 4 passed below relies on.
  rgba.resize(static_cast<size_t>(width) * height * 4);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool SdlRenderBackend::SavePng(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  // The surface borrows the vector's memory instead of copying it, so `rgba` must outlive it;
  // freeing the surface leaves the pixels to the vector.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

bool SdlRenderBackend::ImageSize(const std::string& file, int& width, int& height) {
  // A size declared in the SVG saves rasterising it; any other file is decoded in full just to
  // learn its size.
  if (EndsWith(file, ".svg") && DeclaredSvgSize(file, width, height)) return true;
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) return false;
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return true;
}

// Copies `surface` into a texture and returns its id, or -1 on failure; the caller still owns the
// surface and frees it. `opaque` is taken on trust: when it is true the alpha channel is dropped
// and later draws skip blending.
int SdlRenderBackend::Keep(SDL_Surface* surface, bool opaque) {
  if (!renderer_) return -1;
  // Translucent art is kept as ARGB8888: SDL blends that format into the window's XRGB8888 by a fast
  // path, and every other one (the RGBA that images and SVGs load as) by a generic one many times slower.
  // A software renderer's textures are streaming ones, whose pixels DrawTurnedRect reads.
  const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* converted =
      surface->format->format == format ? nullptr : SDL_ConvertSurfaceFormat(surface, format, 0);
  SDL_Surface* source = converted ? converted : surface;
  SDL_Texture* texture = nullptr;
  if (software_) {
    texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, source->w, source->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, source->pixels, source->pitch) != 0) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  } else {
    texture = SDL_CreateTextureFromSurface(renderer_, source);
  }
  if (converted) SDL_FreeSurface(converted);
  if (!texture) return -1;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Reusing freed slots keeps the tables from growing with every text drawn and discarded.
  // textures_ and opaque_ share their index, so both are always written together.
  if (!free_ids_.empty()) {
    const int id = free_ids_.back();
    free_ids_.pop_back();
    textures_[id] = texture;
    opaque_[id] = opaque;
    return id;
  }
  textures_.push_back(texture);
  opaque_.push_back(opaque);
  return static_cast<int>(textures_.size()) - 1;
}

TextureInfo SdlRenderBackend::LoadImage(const std::string& file, float scale) {
  SDL_Surface* surface = nullptr;
  bool rasterised = false;
  // Only an SVG can be made at another size, so `scale` has no effect on other images, and the
  // returned info carries the size actually loaded. An SVG at scale 1 goes through IMG_Load and
  // skips the cache.
  if (EndsWith(file, ".svg") && scale != 1) {
    int w = 0, h = 0;
    if (!ImageSize(file, w, h)) return {};
    // At least one pixel each way: a 100×3 picture at scale 0.1 would round to 10×0 and becomes
    // 10×1.
    const int shown_w = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int shown_h = std::max(1, static_cast<int>(std::lround(h * scale)));
    surface = raster_cache_.Load(file, shown_w, shown_h);
    rasterised = !surface;
    if (rasterised)
      if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        surface = IMG_LoadSizedSVG_RW(rw, shown_w, shown_h);
        SDL_RWclose(rw);
      }
  } else {
    surface = IMG_Load(file.c_str());
  }
  if (!surface) {
    Log::Warning("could not load '" + file + "': " + IMG_GetError());
    return {};
  }
  // An opaque image loses its alpha channel: the texture then has the window's own format
  // (XRGB8888), and copying it is a copy of memory rows. Translucent art becomes ARGB8888 (see Keep).
  const bool opaque = Opaque(surface);
  const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Surface* converted =
          surface->format->format != format ? SDL_ConvertSurfaceFormat(surface, format, 0) : nullptr) {
    SDL_FreeSurface(surface);
    surface = converted;
  }
  // Only a fresh rasterisation is stored; a picture that came from the cache is not written back.
  if (rasterised) raster_cache_.Store(file, surface);  // as converted, so a cached load converts nothing
  TextureInfo info{Keep(surface, opaque), surface->w, surface->h};
  SDL_FreeSurface(surface);
  return info.id < 0 ? TextureInfo{} : info;
}

// Opens each size once and keeps it until the destructor. A failure is kept as null too, so a size
// that cannot be opened is neither tried nor logged again for every text.
_TTF_Font* SdlRenderBackend::Font(int pixel_size) {
  auto it = fonts_.find(pixel_size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  if (ttf_ready_ && !font_file_.empty()) {
    font = TTF_OpenFont(font_file_.c_str(), pixel_size);
    if (!font) Log::Error("could not open the font '" + font_file_ + "': " + TTF_GetError());
    // A shaper (SDL_ttf built with HarfBuzz) kerns only under a script the font's kerning lists, and
    // the default, an unknown script, is none; the texts are Latin. Without a shaper this fails
    // harmlessly, and SDL_ttf kerns with the pairs Kerning gives.
    if (font) TTF_SetFontScriptName(font, "Latn");
  } else if (!font_reported_) {
    font_reported_ = true;
    Log::Error("no font found (install fonts-dejavu-core or set ENGINE_FONT): texts are not drawn");
  }
  fonts_.emplace(pixel_size, font);
  return font;
}

TextureInfo SdlRenderBackend::RenderText(std::string_view utf8, int pixel_size, int wrap_width,
                                         TextAlign align, Color colour) {
  TTF_Font* font = Font(pixel_size);
  if (!font || !renderer_) return {};
  TTF_SetFontWrappedAlign(font, align == TextAlign::kStart    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlign::kCenter ? TTF_WRAPPED_ALIGN_CENTER
                                                              : TTF_WRAPPED_ALIGN_RIGHT);
  // SDL_ttf breaks at '\r' and at '\n' alike; the game's texts end lines with "\r\n", one break.
  text_.clear();
  // Drops a '\r' only when '\n' follows: "a\r\nb" becomes "a\nb", while a lone '\r' stays and
  // still breaks the line. The copy also supplies the terminating zero that SDL_ttf needs and a
  // string_view does not promise.
  for (size_t i = 0; i < utf8.size(); ++i)
    if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) text_.push_back(utf8[i]);
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), TextColour(colour),
                                                        static_cast<Uint32>(wrap_width));
  if (!surface) return {};
  TextureInfo info{Keep(surface, false), surface->w, surface->h};
  SDL_FreeSurface(surface);
  return info.id < 0 ? TextureInfo{} : info;
}

// Reads the metrics before rendering, so a code point without them returns an empty result and
// makes no texture. The picture's offset is never positive: ink starting 2 pixels left of the pen
// gives -2, ink starting 3 to the right gives 0.
GlyphInfo SdlRenderBackend::RenderGlyph(uint32_t code_point, int pixel_size, Color colour) {
  TTF_Font* font = Font(pixel_size);
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
  if (!font || !renderer_ ||
      TTF_GlyphMetrics32(font, code_point, &min_x, &max_x, &min_y, &max_y, &advance) != 0)
    return {};
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, code_point, TextColour(colour));
  if (!surface) return {};
  // The glyph's picture starts at its ink or at the pen, whichever is further left, as a line's does.
  GlyphInfo glyph{{Keep(surface, false), surface->w, surface->h}, std::min(min_x, 0), advance, max_x};
  SDL_FreeSurface(surface);
  if (glyph.texture.id < 0) return {};
  return glyph;
}

// Uses the same cached font as RenderGlyph for that size, so the distance fits the glyphs'
// advances; without a font it is 0.
int SdlRenderBackend::Kerning(uint32_t previous, uint32_t next, int pixel_size) {
  TTF_Font* font = Font(pixel_size);
  return font ? TTF_GetFontKerningSizeGlyphs32(font, previous, next) : 0;
}

// An unknown or already freed id is ignored. Without the null test a second call would put the id
// on the free list twice, and Keep would hand it to two pictures. Once reused, the id names the
// new picture, so holders must forget it when they free it.
void SdlRenderBackend::FreeTexture(int id) {
  if (id < 0 || id >= static_cast<int>(textures_.size()) || !textures_[id]) return;
  SDL_DestroyTexture(textures_[id]);
  textures_[id] = nullptr;
  free_ids_.push_back(id);
}

}  // namespace engine
