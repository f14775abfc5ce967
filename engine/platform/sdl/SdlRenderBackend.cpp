#include "engine/platform/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

// RenderVertex is handed to SDL_RenderGeometryRaw with strides, so only the colour bytes must match.
static_assert(sizeof(SDL_Color) == 4);
static_assert(offsetof(RenderVertex, a) == offsetof(RenderVertex, r) + 3);

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

std::string LocateFont() {
  std::error_code ec;
  if (const char* env = std::getenv("SPARKROLL_FONT"); env && *env) {
    if (std::filesystem::is_regular_file(env, ec)) return env;
    Log::Warning(std::string("SPARKROLL_FONT names no file ('") + env + "'): using the installed font");
  }
  for (const char* path :
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", "/usr/local/share/fonts/DejaVuSans-Bold.ttf"})
    if (std::filesystem::is_regular_file(path, ec)) return path;
  return {};
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ttf_ready_ = TTF_Init() == 0;
  if (!ttf_ready_)
    Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError() + ": texts are not drawn");
  font_file_ = LocateFont();
}

SdlRenderBackend::~SdlRenderBackend() {
  ReplaceRenderer(nullptr);
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttf_ready_) TTF_Quit();
}

void SdlRenderBackend::ReplaceRenderer(SDL_Renderer* renderer) {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
  free_ids_.clear();
  ++generation_;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = renderer;
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Vec2 SdlRenderBackend::Clear(Color c) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  auto channel = [](float v) {
    return static_cast<Uint8>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
  };
  SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), 255);
  SDL_RenderClear(renderer_);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlRenderBackend::BeginFrame(int, int, Color clear) {
  return Clear(clear);
}

void SdlRenderBackend::SetClip(const Rect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  const int x1 = static_cast<int>(std::ceil(clip->x + clip->w)),
            y1 = static_cast<int>(std::ceil(clip->y + clip->h));
  const SDL_Rect r{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderBackend::DrawTriangles(int texture, const RenderVertex* vertices, int vertex_count,
                                     const int* indices, int index_count) {
  SDL_Texture* t =
      texture >= 0 && texture < static_cast<int>(textures_.size()) ? textures_[texture] : nullptr;
  // Opaque shapes skip blending: the same pixels, and the software rasteriser fills them much faster.
  bool opaque = !t;
  for (int i = 0; opaque && i < vertex_count; ++i) opaque = vertices[i].a == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  constexpr int kStride = sizeof(RenderVertex);
  SDL_RenderGeometryRaw(renderer_, t, &vertices->x, kStride, reinterpret_cast<const SDL_Color*>(&vertices->r),
                        kStride, t ? &vertices->u : nullptr, t ? kStride : 0, vertex_count, indices,
                        index_count, sizeof(int));
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::DrawRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                                const RenderVertex& colour) {
  const SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
  SDL_Texture* t =
      texture >= 0 && texture < static_cast<int>(textures_.size()) ? textures_[texture] : nullptr;
  if (!t) {
    if (colour.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer_, &dst);
    if (colour.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  const SDL_Rect src{static_cast<int>(std::lround(uv.x * w)), static_cast<int>(std::lround(uv.y * h)),
                     static_cast<int>(std::lround(uv.w * w)), static_cast<int>(std::lround(uv.h * h))};
  SDL_SetTextureColorMod(t, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(t, colour.a);
  const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

void SdlRenderBackend::Present() {
  SDL_RenderPresent(renderer_);
}

bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool SdlRenderBackend::SavePng(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

bool SdlRenderBackend::ImageSize(const std::string& file, int& width, int& height) {
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) return false;
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return true;
}

int SdlRenderBackend::Keep(SDL_Texture* texture) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (!free_ids_.empty()) {
    const int id = free_ids_.back();
    free_ids_.pop_back();
    textures_[id] = texture;
    return id;
  }
  textures_.push_back(texture);
  return static_cast<int>(textures_.size()) - 1;
}

TextureInfo SdlRenderBackend::LoadImage(const std::string& file, float scale) {
  SDL_Surface* surface = nullptr;
  if (EndsWith(file, ".svg") && scale != 1) {
    int w = 0, h = 0;
    if (!ImageSize(file, w, h)) return {};
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
      surface = IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(std::lround(w * scale))),
                                    std::max(1, static_cast<int>(std::lround(h * scale))));
      SDL_RWclose(rw);
    }
  } else {
    surface = IMG_Load(file.c_str());
  }
  if (!surface) {
    Log::Warning("could not load '" + file + "': " + IMG_GetError());
    return {};
  }
  SDL_Texture* texture = renderer_ ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  TextureInfo info{-1, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) return {};
  info.id = Keep(texture);
  return info;
}

_TTF_Font* SdlRenderBackend::Font(int pixel_size) {
  auto it = fonts_.find(pixel_size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  if (ttf_ready_ && !font_file_.empty()) {
    font = TTF_OpenFont(font_file_.c_str(), pixel_size);
    if (!font) Log::Error("could not open the font '" + font_file_ + "': " + TTF_GetError());
  } else if (!font_reported_) {
    font_reported_ = true;
    Log::Error("no font found (install fonts-dejavu-core or set SPARKROLL_FONT): texts are not drawn");
  }
  fonts_.emplace(pixel_size, font);
  return font;
}

TextureInfo SdlRenderBackend::RenderText(std::string_view utf8, int pixel_size, int wrap_width,
                                         TextAlign align) {
  TTF_Font* font = Font(pixel_size);
  if (!font || !renderer_) return {};
  TTF_SetFontWrappedAlign(font, align == TextAlign::kStart    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlign::kCenter ? TTF_WRAPPED_ALIGN_CENTER
                                                              : TTF_WRAPPED_ALIGN_RIGHT);
  // SDL_ttf breaks at '\r' and at '\n' alike; the game's texts end lines with "\r\n", one break.
  text_.clear();
  for (size_t i = 0; i < utf8.size(); ++i)
    if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) text_.push_back(utf8[i]);
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap_width));
  if (!surface) return {};
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  TextureInfo info{-1, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) return {};
  info.id = Keep(texture);
  return info;
}

void SdlRenderBackend::FreeTexture(int id) {
  if (id < 0 || id >= static_cast<int>(textures_.size()) || !textures_[id]) return;
  SDL_DestroyTexture(textures_[id]);
  textures_[id] = nullptr;
  free_ids_.push_back(id);
}

}  // namespace engine
